#pragma once
// The saved store in one SQLite file: table kv (key TEXT PRIMARY KEY, value INTEGER), WAL
// journal, synchronous NORMAL. Everything is loaded at open; each frame's changes are one
// transaction of prepared upserts, so a killed process loses at most that frame's writes.
// Used from the frame loop's thread only.
#include <memory>
#include <string>
#include <utility>

#include "platform/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace shift::platform {

class SqliteStore final : public Store {
 public:
  // Opens or creates the store at `path` (and its directory) and loads it. A damaged or
  // unreadable file is moved to "<path>.damaged-<unix time>" with one log line and a fresh
  // store starts there; if no file can be used, one log line and a MemoryStore. Never null.
  static std::unique_ptr<Store> open(const std::string& path);
  // Commits what is pending and closes the file.
  ~SqliteStore() override;
  // The file this store saves to.
  const std::string& path() const { return path_; }

 protected:
  bool saveChanges(std::span<const Entry* const> changes) override;
  void closeBackend() override;

 private:
  struct Failure;
  SqliteStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}
  // Opens the file and runs start(); null with `outFailure` filled when the file cannot serve.
  static std::unique_ptr<SqliteStore> tryOpen(const std::string& path, Failure& outFailure);
  // Sets the journal, checks the file and its table, prepares the statements and loads the rows.
  bool start(Failure& outFailure);
  // Steps a statement that returns no rows and resets it; false on error.
  bool run(sqlite3_stmt* statement);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  bool reportedSaveFailure_ = false;  // a failing disk logs once, not every frame
};

}  // namespace shift::platform

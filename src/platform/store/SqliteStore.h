#pragma once
// The saved store in one SQLite file: table kv (key TEXT PRIMARY KEY, value INTEGER), WAL
// journal, synchronous NORMAL. Everything is loaded at open; each frame's changes are one
// transaction of prepared upserts, so a killed process loses at most that frame's writes.
// Used from the frame loop's thread only.
//
// Only a file that opens and is then proven damaged (not a database, malformed, the wrong
// table or values) is moved aside. Any other fault (a full disk, a read-only folder, a file
// this user cannot read) leaves the file exactly as it is: play goes on in memory from what
// could be read, the store keeps trying to save when that is safe, and says in one line each
// when it cannot save, when saving works again and, at close, how many changes were lost.
#include <memory>
#include <string>
#include <utility>

#include "platform/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace shift::platform {

class SqliteStore final : public Store {
 public:
  // Opens or creates the store at `path` (and its directory) and loads it, as the header says;
  // every fault is one log line and play goes on. Never null.
  static std::unique_ptr<SqliteStore> open(const std::string& path);
  // Commits what is pending and closes the file.
  ~SqliteStore() override;
  // The file this store saves to.
  const std::string& path() const { return path_; }
  // True while the file is open for writing (false while play goes on in memory only).
  bool writable() const { return db_ != nullptr; }

 protected:
  bool saveChanges(std::span<const Entry* const> changes) override;
  void closeBackend() override;

 private:
  struct Failure;
  explicit SqliteStore(std::string path) : path_(std::move(path)) {}
  // Opens the file read-write and runs start(); false with `outFailure` filled when it cannot serve.
  bool tryOpen(bool loadRows, Failure& outFailure);
  // Sets the journal, checks the file and its table, prepares the statements and (with
  // `loadRows`) loads the rows.
  bool start(bool loadRows, Failure& outFailure);
  // Loads what a read-only look at the file finds; false when nothing could be read.
  // `outWhole` says whether that was all the file holds.
  bool readOnly(Failure& outFailure, bool& outWhole);
  // Loads every row of kv from `db`; SQLite's result code, SQLITE_CORRUPT for a bad value.
  int loadRows(sqlite3* db, std::string& outBadRow);
  // Steps a statement that returns no rows and resets it; false on error.
  bool run(sqlite3_stmt* statement);
  // Closes the connection and its statements.
  void release();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  bool reportedSaveFailure_ = false;  // a failing disk logs once, not every frame
  // Without the file open: whether memory holds all the file held, so saving into it is safe.
  bool mayReopen_ = false;
  int framesToReopen_ = 0;  // frames with changes left before the next attempt to reopen
};

}  // namespace shift::platform

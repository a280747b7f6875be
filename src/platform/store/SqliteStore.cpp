#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "platform/core/Log.h"

namespace shift::platform {

namespace fs = std::filesystem;

struct SqliteStore::Failure {
  std::string reason;
  int code = SQLITE_OK;  // SQLite's primary result code, or SQLITE_CORRUPT for faults found by our checks
};

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Only these prove the file itself is bad. Everything else (a full disk, no permission, a
// read-only folder, a lock, no memory, an I/O error while setting up the journal's index) says
// nothing about the progress in it, and moving the file aside would throw that progress away.
std::string changeCount(size_t n) { return std::to_string(n) + (n == 1 ? " change" : " changes"); }

bool provesDamage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// Frames with changes between two attempts to reopen a file that could not be written.
constexpr int kReopenEvery = 60;

// "file:" URI of `path` with the characters that URIs give a meaning escaped.
std::string fileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else uri += c;
  }
  return uri + "?" + query;
}

bool prepare(sqlite3* db, const char* sql, sqlite3_stmt** outStatement) {
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, outStatement, nullptr) == SQLITE_OK;
}

// One statement run to its end; each result row goes to `row`. Returns SQLite's result code.
template <typename Row>
int query(sqlite3* db, const char* sql, Row&& row) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && !row(statement)) {
      rc = SQLITE_ABORT;
      break;
    }
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  // By length, not up to the first NUL: a key may hold one.
  const int bytes = sqlite3_column_bytes(statement, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

void removeQuietly(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// A name beside `path` that is not taken yet: "<path>.damaged-<unix time>", then "-2", "-3"...
std::string damagedName(const std::string& path) {
  std::string base = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string name = base;
  std::error_code ignored;
  for (int n = 2; fs::exists(name, ignored) || fs::exists(name + "-wal", ignored); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path) {
  std::unique_ptr<SqliteStore> store(new SqliteStore(path));
  std::error_code ec;
  const fs::path file(path);
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      Log::info("Saved store {} cannot be created ({}: {}); playing on in memory without saving", path,
                file.parent_path().string(), ec.message());
      return store;
    }
  }
  // A journal without its database belongs to a store someone deleted; SQLite would replay it
  // into the new file and bring the deleted progress back.
  const bool existed = fs::exists(file, ec);
  if (!existed) {
    removeQuietly(path + "-wal");
    removeQuietly(path + "-shm");
  }

  Failure failure;
  if (store->tryOpen(true, failure)) return store;

  if (!provesDamage(failure.code) || !fs::is_regular_file(file, ec)) {
    // Kept exactly where it is. Memory starts from what a read-only look finds; saving into the
    // file later is safe only when that was everything the file held.
    Failure unread;
    bool whole = !existed;
    if (!existed || store->readOnly(unread, whole)) {
      store->mayReopen_ = whole;
      store->framesToReopen_ = kReopenEvery;
      Log::info("Saved store {} cannot be written ({}); it is kept as it is and play goes on in memory from what "
                "could be read ({} keys){}",
                path, failure.reason, store->size(),
                whole ? ", trying to save again" : " (its journal could not be read), without saving");
    } else {
      Log::info("Saved store {} cannot be opened ({}; {}); it is kept as it is and play goes on in memory without "
                "saving",
                path, failure.reason, unread.reason);
    }
    return store;
  }

  const std::string moved = damagedName(path);
  fs::rename(file, moved, ec);
  if (ec) {
    Log::info("Saved store {} is damaged ({}) and cannot be moved to {} ({}); playing on in memory without saving",
              path, failure.reason, moved, ec.message());
    return store;
  }
  // The journal and index belong to the damaged file; left behind they would be replayed into the fresh one.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, moved + suffix, ignored);
    removeQuietly(path + suffix);
  }

  Failure fresh;
  if (store->tryOpen(true, fresh)) {
    Log::info("Saved store {} is damaged ({}); moved it to {} and started a fresh one", path, failure.reason,
              moved);
    return store;
  }
  store->mayReopen_ = true;
  store->framesToReopen_ = kReopenEvery;
  Log::info("Saved store {} is damaged ({}); moved it to {} but a fresh one cannot be created ({}); playing on in "
            "memory and trying again",
            path, failure.reason, moved, fresh.reason);
  return store;
}

bool SqliteStore::tryOpen(bool loadRows, Failure& outFailure) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    outFailure = {db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc & 0xff};
    sqlite3_close(db);
    return false;
  }
  // A read-only folder or file opens "read-write" as read-only; it cannot serve as the store.
  if (sqlite3_db_readonly(db, "main") == 1) {
    outFailure = {"the file or its folder is read-only", SQLITE_READONLY};
    sqlite3_close(db);
    return false;
  }
  db_ = db;
  if (start(loadRows, outFailure)) return true;
  release();
  return false;
}

bool SqliteStore::readOnly(Failure& outFailure, bool& outWhole) {
  // A WAL file needs its index to be read; where that cannot be made (a full disk, a read-only
  // folder), the file is read as it stands on disk.
  for (const char* query : {"mode=ro", "immutable=1"}) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(fileUri(path_, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string badRow;
    if (rc == SQLITE_OK) rc = loadRows(db, badRow);
    outFailure = {badRow.empty() ? (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) : badRow, rc & 0xff};
    sqlite3_close(db);
    if (rc != SQLITE_OK) continue;
    // Read as it stands, a file misses what its journal holds: memory then is not all of it.
    std::error_code ec;
    const bool journal = fs::exists(path_ + "-wal", ec) && fs::file_size(path_ + "-wal", ec) > 0;
    outWhole = std::string_view(query) == "mode=ro" || !journal;
    return true;
  }
  return false;
}

int SqliteStore::loadRows(sqlite3* db, std::string& outBadRow) {
  const int rc = query(db, "SELECT key, value FROM kv", [&](sqlite3_stmt* row) {
    const std::string key = columnText(row, 0);
    // The type is read first: reading the value converts it and makes the type undefined.
    const bool integer = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
    const sqlite3_int64 value = sqlite3_column_int64(row, 1);
    if (!integer || value < INT_MIN || value > INT_MAX) {
      outBadRow = "key \"" + key + "\" holds " + columnText(row, 1) + ", which is not a 32-bit integer";
      return false;
    }
    load(key, static_cast<int>(value));
    return true;
  });
  return outBadRow.empty() ? rc : SQLITE_CORRUPT;
}

bool SqliteStore::start(bool loadRows, Failure& outFailure) {
  auto fail = [&](int code, std::string reason) {
    outFailure = {std::move(reason), code & 0xff};
    return false;
  };
  auto sqliteFail = [&](int code) { return fail(code, sqlite3_errmsg(db_)); };

  // A second copy of the game may be writing; wait for it a little rather than give up.
  sqlite3_busy_timeout(db_, 2000);
  // Until the checks pass, closing must not fold the journal into the file: a damaged file and
  // its journal are moved aside exactly as they were found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Everything is checked before anything is written, so a damaged file is moved aside exactly
  // as it was found. The first statement reads the header: "file is not a database" surfaces here.
  std::string integrity;
  int rc = query(db_, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* row) {
    integrity = columnText(row, 0);
    return false;  // the first line says enough
  });
  if (rc != SQLITE_OK && rc != SQLITE_ABORT) return sqliteFail(rc);
  if (integrity != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + integrity);

  std::set<std::string> tables;
  rc = query(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
             [&](sqlite3_stmt* row) {
               tables.insert(columnText(row, 0));
               return true;
             });
  if (rc != SQLITE_OK) return sqliteFail(rc);
  const bool fresh = tables.empty();
  if (!fresh && tables != std::set<std::string>{"kv"}) {
    std::string names;
    for (const std::string& name : tables) names += (names.empty() ? "" : ", ") + name;
    return fail(SQLITE_CORRUPT, "it holds the tables " + names + " instead of the one table kv");
  }
  if (!fresh) {
    std::string columns;
    rc = query(db_, "PRAGMA table_info(kv)", [&](sqlite3_stmt* row) {
      columns += (columns.empty() ? "" : ", ") + columnText(row, 1) + " " + columnText(row, 2) +
                 (sqlite3_column_int(row, 5) != 0 ? " PRIMARY KEY" : "");
      return true;
    });
    if (rc != SQLITE_OK) return sqliteFail(rc);
    if (columns != "key TEXT PRIMARY KEY, value INTEGER")
      return fail(SQLITE_CORRUPT, "table kv has the columns (" + columns +
                                      ") instead of (key TEXT PRIMARY KEY, value INTEGER)");
  }

  std::string badRow;
  rc = fresh || !loadRows ? SQLITE_OK : this->loadRows(db_, badRow);
  if (!badRow.empty()) return fail(SQLITE_CORRUPT, badRow);
  if (rc != SQLITE_OK) return sqliteFail(rc);

  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  std::string journal;
  rc = query(db_, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) {
    journal = columnText(row, 0);
    return true;
  });
  if (rc != SQLITE_OK) return sqliteFail(rc);
  if (journal != "wal") return fail(SQLITE_CANTOPEN, "journal mode is " + journal + ", not wal");
  if (rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
    return sqliteFail(rc);

  if (fresh) {
    if (rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK) return sqliteFail(rc);
  }

  if (!prepare(db_, "BEGIN IMMEDIATE", &begin_) || !prepare(db_, kUpsert, &upsert_) ||
      !prepare(db_, "COMMIT", &commit_) || !prepare(db_, "ROLLBACK", &rollback_))
    return sqliteFail(sqlite3_errcode(db_));

  return true;
}

SqliteStore::~SqliteStore() { close(); }

bool SqliteStore::run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE;
}

bool SqliteStore::saveChanges(std::span<const Entry* const> changes) {
  if (db_ == nullptr) {
    if (!mayReopen_ || --framesToReopen_ > 0) return false;
    framesToReopen_ = kReopenEvery;
    Failure ignored;
    // Memory already holds everything the file held, and more recent values: nothing is loaded.
    if (!tryOpen(false, ignored)) return false;
    reportedSaveFailure_ = true;  // so the success below says saving works again
  }
  bool ok = run(begin_);
  for (size_t i = 0; ok && i < changes.size(); ++i) {
    const std::string& key = changes[i]->first;
    // SQLITE_STATIC: the key lives in a map node that outlasts the statement's use of it.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, changes[i]->second.value);
    ok = run(upsert_);
  }
  ok = ok && run(commit_);
  if (ok) {
    if (reportedSaveFailure_)
      Log::info("Saved store {} saves again; the {} kept in memory {} saved", path_, changeCount(changes.size()),
                changes.size() == 1 ? "is" : "are");
    reportedSaveFailure_ = false;
    return true;
  }
  const std::string reason = sqlite3_errmsg(db_);
  if (sqlite3_get_autocommit(db_) == 0) run(rollback_);
  if (!reportedSaveFailure_) {
    Log::info("Saved store {} cannot save {} ({}); keeping them in memory and trying again", path_,
              changeCount(changes.size()), reason);
    reportedSaveFailure_ = true;
  }
  return false;
}

void SqliteStore::release() {
  for (sqlite3_stmt* statement : {begin_, upsert_, commit_, rollback_}) sqlite3_finalize(statement);
  begin_ = upsert_ = commit_ = rollback_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

void SqliteStore::closeBackend() {
  // close() has just tried to save for the last time.
  if (pendingChanges() > 0)
    Log::info("Saved store {} could not save {}; {} lost and the file keeps what it held before", path_,
              changeCount(pendingChanges()), pendingChanges() == 1 ? "it is" : "they are");
  release();
}

}  // namespace shift::platform

#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"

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

// Failures that say nothing about the file's content: another instance holding the lock, no
// memory, a full disk. Moving the file aside for them would throw good progress away.
bool isTransient(int code) {
  return code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM || code == SQLITE_FULL ||
         code == SQLITE_INTERRUPT;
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

std::unique_ptr<Store> playWithoutSaving() { return std::make_unique<MemoryStore>(); }

}  // namespace

std::unique_ptr<Store> SqliteStore::open(const std::string& path) {
  std::error_code ec;
  const fs::path file(path);
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      Log::info("Saved store {} cannot be created ({}: {}); playing on without saving", path,
                file.parent_path().string(), ec.message());
      return playWithoutSaving();
    }
  }
  // A journal without its database belongs to a store someone deleted; SQLite would replay it
  // into the new file and bring the deleted progress back.
  if (!fs::exists(file, ec)) {
    removeQuietly(path + "-wal");
    removeQuietly(path + "-shm");
  }

  Failure failure;
  if (auto store = tryOpen(path, failure)) return store;

  if (isTransient(failure.code) || !fs::is_regular_file(file, ec)) {
    Log::info("Saved store {} cannot be opened ({}); playing on without saving", path, failure.reason);
    return playWithoutSaving();
  }

  const std::string moved = damagedName(path);
  fs::rename(file, moved, ec);
  if (ec) {
    Log::info("Saved store {} is damaged ({}) and cannot be moved to {} ({}); playing on without saving", path,
              failure.reason, moved, ec.message());
    return playWithoutSaving();
  }
  // The journal and index belong to the damaged file; left behind they would be replayed into the fresh one.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, moved + suffix, ignored);
    removeQuietly(path + suffix);
  }

  Failure fresh;
  if (auto store = tryOpen(path, fresh)) {
    Log::info("Saved store {} is damaged ({}); moved it to {} and started a fresh one", path, failure.reason,
              moved);
    return store;
  }
  Log::info("Saved store {} is damaged ({}); moved it to {} but a fresh one cannot be created ({}); playing on "
            "without saving",
            path, failure.reason, moved, fresh.reason);
  return playWithoutSaving();
}

std::unique_ptr<SqliteStore> SqliteStore::tryOpen(const std::string& path, Failure& outFailure) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    outFailure = {db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc & 0xff};
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<SqliteStore> store(new SqliteStore(path, db));
  if (!store->start(outFailure)) return nullptr;  // the destructor closes the connection
  return store;
}

bool SqliteStore::start(Failure& outFailure) {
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
  rc = fresh ? SQLITE_OK : query(db_, "SELECT key, value FROM kv", [&](sqlite3_stmt* row) {
    const std::string key = columnText(row, 0);
    // The type is read first: reading the value converts it and makes the type undefined.
    const bool integer = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
    const sqlite3_int64 value = sqlite3_column_int64(row, 1);
    if (!integer || value < INT_MIN || value > INT_MAX) {
      badRow = "key \"" + key + "\" holds " + columnText(row, 1) + ", which is not a 32-bit integer";
      return false;
    }
    load(key, static_cast<int>(value));
    return true;
  });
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
    reportedSaveFailure_ = false;
    return true;
  }
  const std::string reason = sqlite3_errmsg(db_);
  if (sqlite3_get_autocommit(db_) == 0) run(rollback_);
  if (!reportedSaveFailure_) {
    Log::info("Saved store {} cannot save {} changes ({}); keeping them in memory and trying again each frame",
              path_, changes.size(), reason);
    reportedSaveFailure_ = true;
  }
  return false;
}

void SqliteStore::closeBackend() {
  for (sqlite3_stmt* statement : {begin_, upsert_, commit_, rollback_}) sqlite3_finalize(statement);
  begin_ = upsert_ = commit_ = rollback_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

}  // namespace shift::platform

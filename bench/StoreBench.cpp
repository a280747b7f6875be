// One frame's save: the store's commitFrame() against the same five upserts done by hand on a
// raw connection with the same journal settings, measured in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

// String literals live for the whole run, which is what lets the raw benchmark bind them without a
// copy.
const std::array<const char*, 5> kKeys = {"PlayerCash", "Locks", "SelectedPlayer", "Control", "Points"};

class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the folder's real name over the X's, so it needs a writable buffer, and path_
    // is taken from it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "shift-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file() const { return (path_ / "progress.db").string(); }

 private:
  fs::path path_;
};

void BM_StoreFrameCommit(benchmark::State& state) {
  TempDir dir;
  // Declared after dir, so the store is destroyed before its folder is removed.
  auto store = shift::platform::SqliteStore::open(dir.file());
  if (dynamic_cast<shift::platform::SqliteStore*>(store.get()) == nullptr) {
    state.SkipWithError("no store file could be made");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    // A new value each pass makes every upsert change its row.
    ++frame;
    for (const char* key : kKeys) store->setInt(key, frame);
    store->commitFrame();
  }
  // An item is a frame, not a key: 1000 iterations count as 1000 items, though 5000 values are
  // set.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreFrameCommit);

void BM_RawSqliteTxn(benchmark::State& state) {
  TempDir dir;
  sqlite3* db = nullptr;
  sqlite3_open_v2(dir.file().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The table has to exist before the upsert is prepared, since preparing resolves its names
  // against the schema.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
                     "excluded.value",
                     -1, &upsert, nullptr);
  sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
  // A failed prepare leaves its statement null; a missing table, for instance, shows up here as a
  // null upsert.
  if (begin == nullptr || upsert == nullptr || commit == nullptr) {
    state.SkipWithError(sqlite3_errmsg(db));
  } else {
    int frame = 0;
    for (auto _ : state) {
      ++frame;
      sqlite3_step(begin);
      sqlite3_reset(begin);
      for (const char* key : kKeys) {
        sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, frame);
        sqlite3_step(upsert);
        // A statement must be reset before it can be bound again; both parameters are then
        // overwritten for the next key.
        sqlite3_reset(upsert);
      }
      sqlite3_step(commit);
      sqlite3_reset(commit);
    }
    state.SetItemsProcessed(state.iterations());
  }
  // Finalizing null does nothing, so both branches can end here. Statements go first because
  // sqlite3_close refuses a connection that still has some.
  sqlite3_finalize(begin);
  sqlite3_finalize(upsert);
  sqlite3_finalize(commit);
  sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteTxn);

}  // namespace

// The saved store: what the game reads and writes, what reaches the file and when, and what
// happens to a file that is damaged, missing or cut off by a killed process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StorePath.h"
#include "support/AllocationCounter.h"
#include "support/TmpfsMount.h"

namespace shift::platform {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X in place, so it needs a writable buffer, and path_ can take the
    // name only after the call.
    std::string pattern = (fs::temp_directory_path() / "shift-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor; a
    // leftover directory does not fail the test.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would be a second owner, and the first of the two to die would delete the directory
  // under the other.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Sizes the buffer from the file first, then fills it with one read. The file must exist, because
// fs::file_size throws otherwise.
std::string readBytes(const fs::path& file) {
  std::string bytes(fs::file_size(file), '\0');
  std::ifstream in(file, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  // Truncation makes the file hold exactly `bytes`, whatever was there before. The stream's
  // destructor flushes and closes it before the caller goes on.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a connection of our own, to build files the store did not write. With
// `keepJournal`, what the SQL wrote stays in the -wal file as after a crash.
void rawSql(const fs::path& file, const std::string& sql, bool keepJournal = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // SQLite normally copies the -wal file into the database and deletes it when the last connection
  // closes. This switch turns that off, and it has to be set before the close below.
  if (keepJournal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  char* error = nullptr;
  // The message is null when the SQL succeeds, hence the fallback text. It belongs to SQLite, so
  // it is streamed before sqlite3_free releases it.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Files in `dir` whose names start with `prefix`.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
  // Looks at the directory itself and not at its subdirectories. The order of the result is
  // unspecified, so callers may rely on the count and the names but not on positions.
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  return found;
}

// ---- What every store does, with or without a file ----

struct Backend {
  const char* name;
  // Builds the store for a file path. The memory backend ignores the path, so the same tests run
  // with and without a file.
  std::function<std::unique_ptr<Store>(const fs::path&)> make;
};

// GoogleTest finds this overload through the argument's namespace and prints the name instead of
// the raw bytes of the struct.
void PrintTo(const Backend& backend, std::ostream* os) { *os << backend.name; }

class StoreSemantics : public ::testing::TestWithParam<Backend> {
 protected:
  // Must stay declared before store_: the directory has to exist when the store opens its file,
  // and since members die in reverse order the store closes before the directory is removed.
  TempDir dir_;
  std::unique_ptr<Store> store_ = GetParam().make(dir_.path() / "progress.db");
};

TEST_P(StoreSemantics, MissingKeyReadsZeroOrTheGivenDefault) {
  EXPECT_EQ(store_->getInt("Locks"), 0);
  EXPECT_EQ(store_->getInt("Points", 7), 7);
  EXPECT_FALSE(store_->hasKey("Locks"));
  // The two reads above must not have created their keys, not even the one that was given a
  // default.
  EXPECT_EQ(store_->size(), 0u);
}

TEST_P(StoreSemantics, WriteIsVisibleToTheNextReadAtOnce) {
  store_->setInt("PlayerCash", 500);
  EXPECT_EQ(store_->getInt("PlayerCash"), 500);
  EXPECT_EQ(store_->getInt("PlayerCash", 7), 500);
  EXPECT_TRUE(store_->hasKey("PlayerCash"));

  // The lowest int shows that no value in the range is set apart to mean a missing key.
  store_->setInt("PlayerCash", INT_MIN);
  EXPECT_EQ(store_->getInt("PlayerCash"), INT_MIN);
  // Writing 0 still creates the key: the default no longer applies.
  store_->setInt("Points", 0);
  EXPECT_TRUE(store_->hasKey("Points"));
  EXPECT_EQ(store_->getInt("Points", 7), 0);
  // PlayerCash was written twice and Points once: overwriting adds no entry.
  EXPECT_EQ(store_->size(), 2u);
}

TEST_P(StoreSemantics, FrameCommitsOnlyWhenSomethingChanged) {
  store_->commitFrame();
  EXPECT_EQ(store_->commits(), 0u) << "an idle frame committed";

  store_->setInt("Locks", 1);
  // Three writes to two keys fall in one frame. The first commitFrame saves them together and the
  // second finds nothing pending, so the counter stops at 1.
  store_->setInt("Locks", 2);
  store_->setInt("Control", 1);
  store_->commitFrame();
  store_->commitFrame();
  EXPECT_EQ(store_->commits(), 1u) << "one frame with changes is one transaction";

  store_->setInt("Locks", 2);  // the value it already holds
  store_->commitFrame();
  EXPECT_EQ(store_->commits(), 1u) << "rewriting a value unchanged committed";

  store_->setInt("Locks", 3);
  // Locks went from 2 to 3 with no commitFrame after it, so close has to save it, which makes the
  // second commit. The value can still be read from the closed store.
  store_->close();
  EXPECT_EQ(store_->commits(), 2u) << "close did not commit the pending frame";
  EXPECT_EQ(store_->getInt("Locks"), 3);
}

TEST_P(StoreSemantics, SteadyFrameOfReadsWritesAndACommitAllocatesNothing) {
  const char* const keys[] = {"PlayerCash", "Locks", "SelectedPlayer", "Control", "Points"};
  // One frame writes five keys, reads each back and also reads an absent key with default 1 each
  // time, so it returns 5 * value + 5.
  auto frame = [&](int value) {
    for (const char* key : keys) store_->setInt(key, value);
    int sum = 0;
    for (const char* key : keys) sum += store_->getInt(key) + store_->getInt(std::string_view("Missing"), 1);
    store_->commitFrame();
    return sum;
  };
  // The first frames create the keys and whatever the store keeps for reuse. The counter starts
  // after them and so sees only the steady state.
  for (int warmUp = 1; warmUp <= 3; ++warmUp) frame(warmUp);
  shift::testing::AllocationCounter counter;
  int sum = 0;
  for (int value = 4; value < 104; ++value) sum += frame(value);
  EXPECT_EQ(counter.count(), 0u);
  // The values run from 4 to 103, which is 100 frames: 107 * 100 / 2 * 5 = 26750 from the keys,
  // plus 100 * 5 = 500 from the defaults, 27250 in all.
  EXPECT_EQ(sum, (4 + 103) * 100 / 2 * 5 + 100 * 5);
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoreSemantics,
    ::testing::Values(Backend{"Memory", [](const fs::path&) { return std::make_unique<MemoryStore>(); }},
                      Backend{"Sqlite", [](const fs::path& file) { return SqliteStore::open(file.string()); }}),
    [](const ::testing::TestParamInfo<Backend>& param) { return std::string(param.param.name); });

// ---- The file ----

class SqliteStoreFile : public ::testing::Test {
 protected:
  std::string path() const { return (dir_.path() / "progress.db").string(); }
  // Lines the log got since the test began.
  std::vector<std::string> newLogLines() const {
    std::vector<std::string> all = Log::lines();
    // The count keeps rising while the list may hold fewer lines, so the number of new lines is
    // capped at the list's size. With a start of 10 and a count of 12 the last two lines are
    // returned.
    const size_t fresh = Log::count() - logStart_;
    return {all.end() - static_cast<std::ptrdiff_t>(std::min(fresh, all.size())), all.end()};
  }

  TempDir dir_;
  // Taken when the fixture is built, before the test body opens a store, so whatever opening logs
  // counts as new.
  size_t logStart_ = Log::count();
};

TEST_F(SqliteStoreFile, CommittedFrameReachesTheFileAndPendingWritesWaitForTheirCommit) {
  auto writer = SqliteStore::open(path());
  writer->setInt("Locks", 4);
  writer->setInt("PlayerCash", -20);
  writer->commitFrame();
  writer->setInt("Control", 2);  // not committed yet

  {
    // A second store on the same file while the writer is still open: it can see only what a
    // commit has put there, not the writer's pending Control.
    auto reader = SqliteStore::open(path());
    EXPECT_EQ(reader->getInt("Locks"), 4);
    EXPECT_EQ(reader->getInt("PlayerCash"), -20);
    EXPECT_FALSE(reader->hasKey("Control")) << "a write reached the file before its frame committed";
  }

  writer.reset();  // closing commits the pending frame
  auto reopened = SqliteStore::open(path());
  EXPECT_EQ(reopened->getInt("Control"), 2);
  // Locks and PlayerCash from the first commit and Control from the closing one.
  EXPECT_EQ(reopened->size(), 3u);
  EXPECT_TRUE(newLogLines().empty());
}

TEST_F(SqliteStoreFile, KeysWithQuotesAndSqlTextRoundTrip) {
  // Keys that would change the statement if they were pasted into the SQL text, and keys that a
  // length or encoding mistake would cut short. The one with a nul gives its length, 10, because
  // the constructor would otherwise stop after three characters.
  const std::vector<std::string> keys = {
      "x'); DROP TABLE kv;--",
      "\"quoted\" and 'single'",
      "Robert'); DELETE FROM kv WHERE ('1'='1",
      "?1 ?2 :name @x $y",
      "%_ LIKE wildcards",
      "",
      std::string("nul\0inside", 10),
      "Ünïcødé ключ 鍵",
      std::string(5000, 'k'),
  };
  {
    auto store = SqliteStore::open(path());
    // Each key gets its own value from 100 up, so a key that was lost (reads 0) or mixed up with
    // another shows in the loop below.
    for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i) + 100);
    store->commitFrame();
  }
  auto store = SqliteStore::open(path());
  EXPECT_EQ(store->size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->getInt(keys[i]), static_cast<int>(i) + 100) << i;
  EXPECT_TRUE(newLogLines().empty()) << "the file was treated as damaged";
}

TEST_F(SqliteStoreFile, MissingDirectoriesAreCreated) {
  const std::string nested = (dir_.path() / "a" / "b" / "progress.db").string();
  {
    auto store = SqliteStore::open(nested);
    // open returns a plain Store pointer and can hand back a store that does not save, so the cast
    // confirms that a file is really behind this one.
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    // No commitFrame follows: the end of the block destroys the store, and closing saves the
    // write.
    store->setInt("Locks", 1);
  }
  EXPECT_EQ(SqliteStore::open(nested)->getInt("Locks"), 1);
}

TEST_F(SqliteStoreFile, EmptyFileIsAFreshStore) {
  // Leaves a file of zero bytes, which SQLite accepts as a new database, so it must be neither
  // reported nor moved aside.
  writeBytes(path(), "");
  auto store = SqliteStore::open(path());
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
  EXPECT_EQ(store->size(), 0u);
  EXPECT_TRUE(newLogLines().empty());
  EXPECT_TRUE(filesStartingWith(dir_.path(), "progress.db.damaged-").empty());
}

TEST_F(SqliteStoreFile, UnwritablePlaceFallsBackToMemoryAndPlayGoesOn) {
  // A regular file where the directory should be: no store can be made there, even as root.
  writeBytes(dir_.path() / "blocked", "");
  const std::string blocked = (dir_.path() / "blocked" / "progress.db").string();
  auto store = SqliteStore::open(blocked);
  // The pointer is valid even though the place is not, so the game needs no null check; writable()
  // is how it learns that nothing will be saved.
  ASSERT_FALSE(store->writable());
  store->setInt("Locks", 2);
  store->commitFrame();
  EXPECT_EQ(store->getInt("Locks"), 2);
  // Collected while the store is still open, so the single line covers the open and the commit,
  // not the closing.
  const auto lines = newLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(blocked), std::string::npos) << lines[0];
}

// Builds a valid store file with enough rows to span many pages, then cuts it in half.
void makeTruncatedStore(const fs::path& file) {
  // The rollback journal mode keeps the finished data in the main file, where the cut will hit it.
  // One transaction around the 2000 inserts spares a disk sync for each row.
  std::string sql = "PRAGMA journal_mode=DELETE; CREATE TABLE kv (key TEXT PRIMARY KEY, value INTEGER); BEGIN;";
  for (int i = 0; i < 2000; ++i)
    sql += "INSERT INTO kv VALUES ('key number " + std::to_string(i) + " padded out', " + std::to_string(i) + ");";
  rawSql(file, sql + "COMMIT;");
  // The header at the front survives, so SQLite still takes the file for a database and meets the
  // damage only when it reaches the missing pages.
  fs::resize_file(file, fs::file_size(file) / 2);
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* reason;  // part of the log line that says what is wrong
};

void PrintTo(const DamageCase& damage, std::ostream* os) { *os << damage.name; }

// Takes path() and newLogLines() from the file fixture and adds the parameter through
// WithParamInterface, since the base is not a TestWithParam.
class SqliteStoreDamage : public SqliteStoreFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SqliteStoreDamage, DamagedFileIsMovedAsideAndPlayGoesOn) {
  GetParam().make(path());
  // Both are recorded before open, which renames the damaged file and starts a fresh one under the
  // same path.
  const std::string before = readBytes(path());
  const bool hadJournal = fs::exists(path() + "-wal");

  auto store = SqliteStore::open(path());
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << "no fresh file was started";
  EXPECT_EQ(store->size(), 0u);

  const auto moved = filesStartingWith(dir_.path(), "progress.db.damaged-");
  std::vector<fs::path> movedMain;
  // The -wal and -shm companions carry the same prefix, so they are filtered out to leave the
  // database file alone. Exactly one must remain.
  for (const fs::path& file : moved)
    if (file.string().find("-wal") == std::string::npos && file.string().find("-shm") == std::string::npos)
      movedMain.push_back(file);
  ASSERT_EQ(movedMain.size(), 1u);
  EXPECT_TRUE(readBytes(movedMain[0]) == before) << "the damaged file was not kept as it was";
  // A -wal file can hold rows that the main file lacks, so the moved copy is complete only with
  // it. It must appear beside the copy exactly when there was one before.
  EXPECT_EQ(fs::exists(movedMain[0].string() + "-wal"), hadJournal) << "the journal did not go with its file";

  const auto lines = newLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Saved store " + path() + " is damaged"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("moved it to " + movedMain[0].string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(GetParam().reason), std::string::npos) << lines[0];

  // The replacement has to be a working store: the value is saved by the close and read back by a
  // new open. The log still holds only the one line from the first open.
  store->setInt("Locks", 5);
  store.reset();
  auto reopened = SqliteStore::open(path());
  EXPECT_EQ(reopened->getInt("Locks"), 5);
  EXPECT_EQ(newLogLines().size(), 1u) << "the fresh file was treated as damaged too";
}

INSTANTIATE_TEST_SUITE_P(
    Store, SqliteStoreDamage,
    ::testing::Values(
        DamageCase{"GarbageBytes",
                   [](const fs::path& f) { writeBytes(f, std::string(3000, '\x5a') + "not a database at all"); },
                   "file is not a database"},
        DamageCase{"TruncatedDatabase", makeTruncatedStore, "malformed"},
        DamageCase{"WrongTable", [](const fs::path& f) { rawSql(f, "CREATE TABLE scores (name TEXT, points REAL);"); },
                   "scores"},
        DamageCase{"TableKvWithOtherColumns",
                   [](const fs::path& f) { rawSql(f, "CREATE TABLE kv (id INTEGER PRIMARY KEY, data BLOB);"); },
                   "columns"},
        DamageCase{"ValueThatIsNotAnInteger",
                   [](const fs::path& f) {
                     // The file is a sound database with the right columns. SQLite does not
                     // enforce the INTEGER type and keeps text that is no number as text, so only
                     // a look at the value finds the fault.
                     rawSql(f,
                            "CREATE TABLE kv (key TEXT PRIMARY KEY, value INTEGER);"
                            "INSERT INTO kv VALUES ('Locks', 'lots');");
                   },
                   "\"Locks\" holds lots"},
        DamageCase{"BadValueStillInTheJournal",
                   [](const fs::path& f) {
                     // SQLite stores 2.5 as a real, since it cannot become an integer without
                     // loss. The final true leaves the row in the -wal file, so the store has to
                     // read the journal to notice it, and the test's hadJournal is true.
                     rawSql(f,
                            "PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT PRIMARY KEY, value INTEGER);"
                            "INSERT INTO kv VALUES ('Locks', 2.5);",
                            true);
                   },
                   "\"Locks\" holds 2.5"}),
    [](const ::testing::TestParamInfo<DamageCase>& param) { return std::string(param.param.name); });

// A child process writes frames as fast as it can and is killed at a random point inside one;
// the file must open cleanly and hold one whole frame.
TEST_F(SqliteStoreFile, KilledWriterLeavesTheLastCommittedFrameWhole) {
  constexpr int kFillers = 40;
  constexpr int kReportEvery = 50;
  // The child reports frames 50, 100 and so on, so the parent kills it after reading the eighth
  // report, 400.
  constexpr int kKillAfter = 400;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves only through _exit or the kill. Returning would run the rest of the test
  // twice, and the fixture's destructor would delete the directory the parent still needs.
  if (child == 0) {
    close(pipeFds[0]);
    Log::setConsole(false);
    auto store = SqliteStore::open(path());
    for (int i = 1; i < 10'000'000; ++i) {
      // "n" is written first and "m" last, with the fillers between them, all with the same
      // number. A frame saved only in part would show as values that differ.
      store->setInt("n", i);
      for (int k = 0; k < kFillers; ++k) store->setInt("filler" + std::to_string(k), i);
      store->setInt("m", i);
      store->commitFrame();
      // Sent after the commit, so a number that the parent reads stands for a frame already saved.
      if (i % kReportEvery == 0 && write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(2);
    }
    _exit(1);
  }
  // The parent must give up its copy of the write end. Otherwise read would never see the end of
  // the pipe if the child died early, and the loop would hang.
  close(pipeFds[1]);
  int committed = 0;
  while (committed < kKillAfter && read(pipeFds[0], &committed, sizeof committed) == sizeof committed) {
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeFds[0]);
  // True only if the signal ended the child. A child that left through _exit first has no signal
  // in its status and fails here.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;
  ASSERT_GE(committed, kKillAfter);

  auto store = SqliteStore::open(path());
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
  EXPECT_TRUE(newLogLines().empty()) << "the file was treated as damaged";
  // The child goes on writing between its last report and the kill, so the file may be ahead of
  // `committed` but never behind it.
  const int n = store->getInt("n");
  EXPECT_GE(n, committed) << "a committed frame was lost";
  EXPECT_EQ(store->getInt("m"), n) << "half a frame reached the file";
  for (int k = 0; k < kFillers; ++k) EXPECT_EQ(store->getInt("filler" + std::to_string(k)), n) << k;
}

// ---- Faults of the disk, on real mounts ----

// Log lines since `from` that contain `text`.
size_t logLinesWith(size_t from, const std::string& text) {
  const std::vector<std::string> all = Log::lines();
  // `from` is an earlier Log::count(), so the difference is the number of lines added since,
  // capped at what the log still holds. A line counts once however often it contains the text.
  const size_t fresh = Log::count() - from;
  size_t n = 0;
  for (size_t i = all.size() - std::min(fresh, all.size()); i < all.size(); ++i)
    n += all[i].find(text) != std::string::npos ? 1 : 0;
  return n;
}

// A store on a small tmpfs holding some progress, for breaking the disk under it.
class StoreOnRealDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // Where the mount is not available the test is skipped, body included, instead of failing.
    if (!disk_.mounted()) GTEST_SKIP() << disk_.reason();
    auto store = SqliteStore::open(path());
    ASSERT_TRUE(store->writable());
    store->setInt("PlayerCash", 400);
    // The store closes at the end of SetUp, which saves both values, so a test body starts with
    // 400 and 5 on the disk and no store open.
    store->setInt("Locks", 5);
  }
  std::string path() const { return (disk_.dir() / "progress.db").string(); }
  bool movedAside() const { return !filesStartingWith(disk_.dir(), "progress.db.damaged-").empty(); }

  shift::testing::TmpfsMount disk_{512};
  size_t logStart_ = Log::count();
};

struct DiskFault {
  const char* name;
  // The repair must undo the break completely, because the test expects a writable store on the
  // same mount afterwards.
  std::function<void(shift::testing::TmpfsMount&)> breakDisk, repairDisk;
  const char* says;  // part of the one line at open
};

void PrintTo(const DiskFault& fault, std::ostream* os) { *os << fault.name; }

class StoreOnFaultyDisk : public StoreOnRealDisk, public ::testing::WithParamInterface<DiskFault> {};

TEST_P(StoreOnFaultyDisk, FileStaysWherePlayGoesOnFromItAndALaterStartFindsTheProgress) {
  // Read while the disk is still sound, to compare with the file after a whole session on the
  // broken disk.
  const std::string before = readBytes(path());
  GetParam().breakDisk(disk_);
  {
    auto store = SqliteStore::open(path());
    EXPECT_FALSE(store->writable());
    EXPECT_EQ(store->getInt("PlayerCash"), 400) << "play did not go on from what the file holds";
    EXPECT_EQ(store->getInt("Locks"), 5);
    EXPECT_EQ(logLinesWith(logStart_, "cannot be written (" + std::string(GetParam().says)), 1u);
    // The change lives in memory only. Three failed commits must neither drop it nor, as the count
    // after the block shows, report it more than once.
    store->setInt("PlayerCash", 600);
    for (int frame = 0; frame < 3; ++frame) store->commitFrame();
    EXPECT_EQ(store->getInt("PlayerCash"), 600);
  }
  // Checked after the block, when the store has closed and the change is finally given up.
  // PlayerCash is the only key changed, hence 1.
  EXPECT_EQ(logLinesWith(logStart_, "could not save 1 change; it is lost"), 1u);
  EXPECT_FALSE(movedAside()) << "a sound file was moved aside as damaged";
  EXPECT_TRUE(readBytes(path()) == before) << "the file was changed";

  GetParam().repairDisk(disk_);
  auto later = SqliteStore::open(path());
  EXPECT_TRUE(later->writable());
  // 400 and not 600: the session on the broken disk left no trace in the file.
  EXPECT_EQ(later->getInt("PlayerCash"), 400);
  EXPECT_EQ(later->getInt("Locks"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoreOnFaultyDisk,
    ::testing::Values(DiskFault{"FullDisk", [](shift::testing::TmpfsMount& d) { d.fill(); },
                                [](shift::testing::TmpfsMount& d) { d.unfill(); }, ""},
                      DiskFault{"ReadOnlyFolder", [](shift::testing::TmpfsMount& d) { ASSERT_TRUE(d.setReadOnly(true)); },
                                [](shift::testing::TmpfsMount& d) { ASSERT_TRUE(d.setReadOnly(false)); },
                                "the file or its folder is read-only"}),
    [](const ::testing::TestParamInfo<DiskFault>& param) { return std::string(param.param.name); });

TEST_F(StoreOnRealDisk, FreedDiskSavesAgainAndSaysSo) {
  struct Case {
    const char* name;
    bool fullAtStart;  // else the disk fills while playing
  } cases[] = {{"full at start", true}, {"full while playing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t from = Log::count();
    if (c.fullAtStart) disk_.fill();
    auto store = SqliteStore::open(path());
    EXPECT_EQ(store->writable(), !c.fullAtStart);
    EXPECT_EQ(store->getInt("Locks"), 5);
    if (!c.fullAtStart) disk_.fill();
    // Enough rows that the frame cannot fit in what the full disk has left.
    for (int i = 0; i < 300; ++i) store->setInt("row " + std::to_string(i) + std::string(200, 'p'), i + c.fullAtStart);
    store->setInt("Locks", 6);
    for (int frame = 0; frame < 5; ++frame) store->commitFrame();
    EXPECT_EQ(store->commits(), 0u) << "a frame was saved to a full disk";
    disk_.unfill();
    // The store need not try again on the very next frame; one of these 61 has to succeed. The
    // count of 1 also shows that the frames after it, with nothing pending, commit nothing.
    for (int frame = 0; frame < 61; ++frame) store->commitFrame();
    EXPECT_EQ(store->commits(), 1u);
    // 300 rows and Locks make the 301 changes.
    EXPECT_EQ(logLinesWith(from, "saves again; the 301 changes kept in memory are saved"), 1u);
    store.reset();
    EXPECT_EQ(logLinesWith(from, " lost "), 0u);
    EXPECT_FALSE(movedAside());
    auto later = SqliteStore::open(path());
    EXPECT_EQ(later->getInt("Locks"), 6);
    EXPECT_EQ(later->getInt("PlayerCash"), 400);
    // Both cases use the same file, so Locks goes back to 5 for the next one. The write is saved
    // when `later` closes at the end of the pass.
    later->setInt("Locks", 5);
  }
}

// Root reads through file modes, so the file is opened by a process that dropped to nobody.
TEST_F(StoreOnRealDisk, FileThisUserCannotReadStaysWhereItIs) {
  // Leaves reading and writing to the owner alone, so the child loses access once it has changed
  // its user.
  ASSERT_EQ(chmod(path().c_str(), 0600), 0);
  const std::string before = readBytes(path());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log::setConsole(false);
    // The group goes first, because a process that has given up root may no longer change it.
    // Setting the real, effective and saved ids together makes this final, which is why it happens
    // in a child.
    if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(10);
    auto store = SqliteStore::open(path());
    if (store->writable()) _exit(11);
    // The file holds 5, but the store could not read it and so starts empty.
    if (store->getInt("Locks") != 0) _exit(12);
    if (!Log::contains("it is kept as it is and play goes on in memory without saving")) _exit(13);
    store->setInt("Locks", 9);
    for (int frame = 0; frame < 100; ++frame) store->commitFrame();
    store.reset();
    // The store is destroyed first because the pending change is reported as lost by then. The
    // child cannot use the parent's EXPECT results, so the exit code carries the outcome.
    _exit(Log::contains("could not save 1 change; it is lost") ? 0 : 14);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot drop to nobody; 11: writable; 12: read what it cannot; "
                                        "13: no line saying it is kept; 14: no line about lost changes";
  EXPECT_FALSE(movedAside());
  EXPECT_TRUE(readBytes(path()) == before);
  // The parent kept its rights, so it can confirm that the child's 9 never reached the file.
  EXPECT_EQ(SqliteStore::open(path())->getInt("Locks"), 5);
}

// ---- Where the file lives ----

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string at once, since the pointer from getenv may become invalid when the
    // variable is changed below.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    // The optional tells a variable that was unset from one that was set to an empty text, so each
    // returns to exactly what it was.
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(StorePath, DefaultPathFollowsTheUsersDataDirectory) {
  struct Case {
    const char* xdgDataHome;  // null: unset
    const char* home;
    const char* expected;
  };
  // A trailing slash is not doubled. An unset or relative XDG_DATA_HOME is passed over for
  // .local/share under HOME.
  const Case cases[] = {
      {"/data", "/home/ada", "/data/shiftcity/progress.db"},
      {"/data/", "/home/ada", "/data/shiftcity/progress.db"},
      {nullptr, "/home/ada", "/home/ada/.local/share/shiftcity/progress.db"},
      {"", "/home/ada", "/home/ada/.local/share/shiftcity/progress.db"},
      {"relative/dir", "/home/ada", "/home/ada/.local/share/shiftcity/progress.db"},
  };
  for (const Case& c : cases) {
    // Both variables are restored at the end of each pass, so no case sees the settings of the one
    // before.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(defaultStorePath(), c.expected) << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
  }
}

TEST(StorePath, StorePathInPutsTheFileInsideTheGivenDirectory) {
  // With or without a trailing slash, the directory and the file name are joined by exactly one.
  EXPECT_EQ(storePathIn("/tmp/run"), "/tmp/run/progress.db");
  EXPECT_EQ(storePathIn("/tmp/run/"), "/tmp/run/progress.db");
  EXPECT_EQ(storePathIn(""), "progress.db");
}

}  // namespace
}  // namespace shift::platform

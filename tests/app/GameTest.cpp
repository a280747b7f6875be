// The game's executable and its saved store: a full or read-only disk never costs the saved
// progress.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TmpfsMount.h"

namespace shift::app {
namespace {

namespace fs = std::filesystem;
using shift::testing::runProgram;

// The saved "PlayerCash" in the store file in `dataDir`, read beside a running game; -1 when unreadable.
int savedCash(const fs::path& dataDir) {
  sqlite3* db = nullptr;
  int cash = -1;
  if (sqlite3_open_v2((dataDir / "progress.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'PlayerCash'", -1, &row, nullptr) == SQLITE_OK &&
        sqlite3_step(row) == SQLITE_ROW)
      cash = sqlite3_column_int(row, 0);
    sqlite3_finalize(row);
  }
  sqlite3_close(db);
  return cash;
}

// The game headless on the UiDemo scene with its store in `dataDir`, running `script`.
std::vector<std::string> game(const fs::path& dataDir, const fs::path& script) {
  return {SHIFT_EXE, "--headless", "--scene", "UiDemo", "--content", SHIFT_SOURCE_DIR "/content",
          "--data-dir", dataDir.string(), "--script", script.string()};
}

class GameOnRealDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk_.mounted()) GTEST_SKIP() << disk_.reason();
  }
  // Runs `text` as a script against the store on the mounted disk.
  shift::testing::ProgramRun play(const std::string& text) {
    std::ofstream(scripts_ / "s.txt") << text;
    return runProgram(game(disk_.dir() / "data", scripts_ / "s.txt"));
  }
  shift::testing::TmpfsMount disk_{512};
  fs::path scripts_ = [] {
    std::string pattern = (fs::temp_directory_path() / "shift-game-XXXXXX").string();
    return fs::path(mkdtemp(pattern.data()) ? pattern : "/tmp");
  }();
  ~GameOnRealDisk() override {
    std::error_code ignored;
    fs::remove(scripts_ / "s.txt", ignored);
    fs::remove(scripts_, ignored);
  }
};

TEST_F(GameOnRealDisk, AFullOrReadOnlyDiskAtStartKeepsTheProgressForALaterStart) {
  struct Case {
    const char* name;
    void (*breakDisk)(shift::testing::TmpfsMount&);
    void (*repairDisk)(shift::testing::TmpfsMount&);
  } cases[] = {
      {"full disk", [](shift::testing::TmpfsMount& d) { d.fill(); }, [](shift::testing::TmpfsMount& d) { d.unfill(); }},
      {"read-only folder", [](shift::testing::TmpfsMount& d) { ASSERT_TRUE(d.setReadOnly(true)); },
       [](shift::testing::TmpfsMount& d) { ASSERT_TRUE(d.setReadOnly(false)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto earn = play("store PlayerCash 400\nframes 1\nexpect store PlayerCash == 400\n");
    ASSERT_EQ(earn.exitCode, 0) << earn.output;
    c.breakDisk(disk_);
    auto broken = play("expect store PlayerCash == 400\nstore PlayerCash 600\nframes 2\n");
    c.repairDisk(disk_);
    EXPECT_EQ(broken.exitCode, 0) << broken.output;
    EXPECT_NE(broken.output.find("cannot be written"), std::string::npos) << broken.output;
    EXPECT_NE(broken.output.find("could not save 1 change; it is lost"), std::string::npos) << broken.output;
    EXPECT_EQ(broken.output.find("damaged"), std::string::npos) << broken.output;
    auto later = play("expect store PlayerCash == 400\n");
    EXPECT_EQ(later.exitCode, 0) << later.output;
  }
}

}  // namespace
}  // namespace shift::app

// The game's executable: a full or read-only disk never costs the saved progress, one data
// folder serves one copy of the game at a time, a line logged every frame is written once, and a
// headless run draws at its --quality, else the saved preset, else high, and saves neither flag nor pick.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TmpfsMount.h"

namespace shift::app {
namespace {

namespace fs = std::filesystem;
using shift::testing::runProgram;

// The value saved under `key` in the store file in `dataDir`, read beside a running game; -1 when
// unreadable or never saved.
int savedValue(const fs::path& dataDir, const char* key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2((dataDir / "progress.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &row, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(row, 1, key, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(row) == SQLITE_ROW)
      value = sqlite3_column_int(row, 0);
    sqlite3_finalize(row);
  }
  sqlite3_close(db);
  return value;
}

// The saved "PlayerCash"; -1 when unreadable.
int savedCash(const fs::path& dataDir) { return savedValue(dataDir, "PlayerCash"); }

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

TEST(Game, ALineLoggedEveryFrameIsWrittenOnceWithItsCount) {
  std::string pattern = (fs::temp_directory_path() / "shift-log-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  // The level selection logs "lock is" and the saved "Locks" every frame.
  const auto run = runProgram({SHIFT_EXE, "--headless", "--scene", "LevelSelection", "--content",
                               SHIFT_SOURCE_DIR "/content", "--data-dir", (dir / "data").string(), "--frames", "120",
                               "--ads", "unavailable", "--log", (dir / "log.txt").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(dir / "log.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  size_t locks = 0, at = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "lock is0") ++locks, at = i;
  EXPECT_EQ(locks, 1u) << run.output;
  ASSERT_LT(at + 1, lines.size());
  EXPECT_EQ(lines[at + 1].rfind("(the line above repeated ", 0), 0u) << lines[at + 1];
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

TEST(Game, ASecondCopyOnTheSameDataFolderSaysSoAndStopsBeforeWritingAnything) {
  std::string pattern = (fs::temp_directory_path() / "shift-two-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern, data = dir / "data";
  std::ofstream(dir / "first.txt") << "store PlayerCash 400\nframes 1\nseconds 3600\n";
  std::ofstream(dir / "second.txt") << "store PlayerCash 7\nframes 1\n";

  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<std::string> argv = game(data, dir / "first.txt");
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // Wait until the first copy has saved its frame.
  bool saved = false;
  for (int tries = 0; tries < 3000 && !saved; ++tries) {
    saved = savedCash(data) == 400;
    if (!saved) usleep(10'000);
  }
  EXPECT_TRUE(saved) << "the first copy never saved its frame";

  const auto second = runProgram(game(data, dir / "second.txt"));
  kill(first, SIGTERM);
  int status = 0;
  waitpid(first, &status, 0);

  EXPECT_NE(second.exitCode, 0) << second.output;
  EXPECT_NE(second.output.find("Shift City is already running with the data folder " + data.string()),
            std::string::npos)
      << second.output;
  EXPECT_EQ(second.output.find("\n", second.output.find("already running")), second.output.size() - 1)
      << "more than one line: " << second.output;
  EXPECT_EQ(savedCash(data), 400) << "the second copy wrote to the store";

  // With the first copy gone, the folder is free again and holds the first copy's progress.
  std::ofstream(dir / "third.txt") << "expect store PlayerCash == 400\n";
  const auto third = runProgram(game(data, dir / "third.txt"));
  EXPECT_EQ(third.exitCode, 0) << third.output;
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

TEST(Game, AHeadlessRunDrawsAtHighOrTheFlagsPresetAndTheFlagNeverReachesTheStore) {
  std::string pattern = (fs::temp_directory_path() / "shift-quality-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern, data = dir / "data";
  // A picture makes a headless run open its offscreen renderer, which says what it draws at.
  std::ofstream(dir / "picture.txt") << "frames 1\nscreenshot " << (dir / "shot.png").string() << "\n";
  std::ofstream(dir / "choose.txt") << "store opt.quality 1\nframes 1\n";
  struct Case {
    const char* name;
    const char* script;
    std::vector<std::string> flags;
    const char* logged;
    int saved;  // opt.quality afterwards; -1 never saved
  } cases[] = {
      {"no choice yet: high, and nothing picked", "picture.txt", {}, "Graphics: high quality on ", -1},
      {"the flag, not saved", "picture.txt", {"--quality", "low"}, "Graphics: low quality on ", -1},
      {"a saved choice", "choose.txt", {}, nullptr, 1},
      {"the saved choice is read", "picture.txt", {}, "Graphics: medium quality on ", 1},
      {"the flag outranks it and leaves it", "picture.txt", {"--quality", "high"}, "Graphics: high quality on ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv = game(data, dir / c.script);
    argv.insert(argv.end(), c.flags.begin(), c.flags.end());
    const auto run = runProgram(argv);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    if (c.logged) {
      EXPECT_NE(run.output.find(c.logged), std::string::npos) << run.output;
    }
    EXPECT_EQ(savedValue(data, "opt.quality"), c.saved);
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

TEST(Game, TheBenchmarkPrintsEveryPassThenTheFrameLineAndLeavesTheSavedProgressAlone) {
  std::string pattern = (fs::temp_directory_path() / "shift-bench-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path home = pattern;
  // The player's own store would be under XDG_DATA_HOME: the benchmark keeps a store of its own.
  const char* had = std::getenv("XDG_DATA_HOME");
  const std::string saved = had ? had : "";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  const auto run = runProgram({SHIFT_EXE, "--benchmark", "--frames", "140", "--size", "640x360", "--quality", "low",
                               "--content", SHIFT_SOURCE_DIR "/content"});
  if (had) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_FALSE(fs::exists(home / "shiftcity")) << "the benchmark wrote to the player's store";
  for (const char* pass : {"pass shadow map: ", "pass opaque: ", "pass minimap views: ", "pass UI text: ",
                           "pass sponsor card: ", "pass copy to window: "})
    EXPECT_NE(run.output.find(pass), std::string::npos) << pass << " missing from\n" << run.output;
  // The last line, exactly: 140 frames less the first second, less the one in seven drawn with its
  // passes kept apart on a software rasteriser.
  std::vector<std::string> lines;
  std::istringstream in(run.output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  // sscanf rather than std::regex: gcc 12's regex headers do not build warning-free under the sanitizers.
  double lo = 0, median = 0, p95 = 0;
  int frames = 0, used = 0;
  const std::string& last = lines.back();
  ASSERT_EQ(std::sscanf(last.c_str(), "frame ms: min %lf median %lf p95 %lf (%d frames, 640x360, quality low, renderer %n",
                        &lo, &median, &p95, &frames, &used),
            4)
      << last;
  ASSERT_GT(used, 0) << last;
  EXPECT_GT(last.size(), static_cast<size_t>(used) + 1) << "no renderer named: " << last;
  EXPECT_EQ(last.back(), ')') << last;
  EXPECT_LE(lo, median);
  EXPECT_LE(median, p95);
  // Two decimals each, as the line prints them.
  EXPECT_NE(last.find(fmt::format("min {:.2f} median {:.2f} p95 {:.2f} (", lo, median, p95)), std::string::npos) << last;
  EXPECT_GE(frames, 66);
  EXPECT_LE(frames, 80);
  std::error_code ignored;
  fs::remove_all(home, ignored);
}

}  // namespace
}  // namespace shift::app

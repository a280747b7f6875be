// The debug log: what reaches the console and the file, and what the history keeps for tests
// and scripts, however long the game runs.
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"

namespace shift::platform {
namespace {

// The log writing to a file of its own, console off, history empty; restored afterwards.
class LogTest : public ::testing::Test {
 protected:
  LogTest() {
    Log::setConsole(false);
    Log::clear();
    // Gives each test the same last line to start from, so its first line never counts as a repeat
    // of an older one. The file is not open yet, so this line is in the history only.
    Log::write("(start of the test)");
    std::string pattern = (std::filesystem::temp_directory_path() / "shift-log-XXXXXX").string();
    if (mkstemp(pattern.data()) >= 0) file_ = pattern;
    Log::openFile(file_);
  }
  ~LogTest() override {
    Log::openFile("");
    std::filesystem::remove(file_);
    Log::clear();
  }
  // What the file got since the test began.
  std::string written() {
    // Also brings out the count of a run that is still going on: after "a", "a" no other line
    // follows to end it.
    Log::flush();
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string file_;
};

TEST_F(LogTest, ARepeatedLineIsWrittenOnceThenItsCount) {
  struct Case {
    std::vector<const char*> lines;
    const char* file;
  } cases[] = {
      {{"a", "b", "c"}, "a\nb\nc\n"},
      {{"a", "a"}, "a\n(the line above repeated 1 more time)\n"},
      {{"a", "a", "a", "a", "b", "a"}, "a\n(the line above repeated 3 more times)\nb\na\n"},
      {{"a", "b", "b", "b"}, "a\nb\n(the line above repeated 2 more times)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::resize_file(file_, 0);
    // Ends the run of the case before. Case three ends with "a" and case four begins with it,
    // which would otherwise count as a repeat. The second resize removes this line again.
    Log::write("(between cases)");
    std::filesystem::resize_file(file_, 0);
    for (const char* line : c.lines) Log::write(line);
    EXPECT_EQ(written(), c.file);
  }
}

TEST_F(LogTest, RepeatsStillCountAsLinesForTheHistory) {
  Log::write("Behaviour.Update on Car: index 9 is outside a list of 4");
  // The index of the next line, so a search from here skips the first write and can only find the
  // repeat.
  const size_t from = Log::count();
  EXPECT_FALSE(Log::contains("index 9", from));
  Log::write("Behaviour.Update on Car: index 9 is outside a list of 4");
  EXPECT_EQ(Log::count(), from + 1);
  EXPECT_TRUE(Log::contains("index 9", from)) << "a repeat after `from` was not seen";
  Log::write("lock is3");
  EXPECT_FALSE(Log::contains("index 9", Log::count()));
  const std::vector<std::string> lines = Log::lines();
  // The start line, the two equal lines and the last one: a repeat keeps its own place in the
  // history.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], lines[2]);
}

TEST_F(LogTest, AnErrorLoggedEveryFrameCostsNoMemory) {
  Log::openFile("");
  const std::string line = "GameControllerMain.Update on GameController: index 9 is outside a list of 4";
  // The first write may allocate, so it comes before the counter starts; only repeats are
  // measured.
  Log::write(line);
  shift::testing::AllocationCounter counter;
  for (int frame = 0; frame < 100'000; ++frame) Log::write(line);
  EXPECT_EQ(counter.count(), 0u);
  EXPECT_TRUE(Log::contains(line, Log::count() - 1));
}

TEST_F(LogTest, TheHistoryKeepsTheLatestLinesOnly) {
  for (size_t i = 0; i < 2 * Log::kHistory; ++i) Log::write("line " + std::to_string(i));
  const std::vector<std::string> lines = Log::lines();
  ASSERT_EQ(lines.size(), Log::kHistory);
  EXPECT_EQ(lines.back(), "line " + std::to_string(2 * Log::kHistory - 1));
  EXPECT_FALSE(Log::contains("line 0"));
  EXPECT_TRUE(Log::contains("line " + std::to_string(2 * Log::kHistory - 1)));
}

}  // namespace
}  // namespace shift::platform

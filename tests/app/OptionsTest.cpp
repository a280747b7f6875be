// The command line, through the real executable: bad numbers are refused with the flag and
// the range before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace shift::app {
namespace {

// Each row is a flag and its value, and several sit just past a limit: 100000001 is one more than
// --frames takes, and 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can
// hold. "1e3" is refused although it stands for 1000, because the value has to be written as a
// whole number.
TEST(Options, BadNumbersAreRefusedWithTheFlagAndTheRange) {
  struct Case {
    std::vector<std::string> flags;
    const char* message;
  } cases[] = {
      {{"--frames", "99999999999999999999"}, "--frames: '99999999999999999999' is not a whole number from 0 to 100000000"},
      {{"--frames", "100000001"}, "--frames: '100000001' is not a whole number from 0 to 100000000"},
      {{"--frames", "-1"}, "--frames: '-1' is not a whole number from 0 to 100000000"},
      {{"--frames", "inf"}, "--frames: 'inf' is not a whole number from 0 to 100000000"},
      {{"--frames", "1e3"}, "--frames: '1e3' is not a whole number from 0 to 100000000"},
      {{"--seed", "-1"}, "--seed: '-1' is not a whole number from 0 to 18446744073709551615"},
      {{"--seed", "18446744073709551616"}, "--seed: '18446744073709551616' is not a whole number from 0 to 18446744073709551615"},
      {{"--size", "99999999999x720"}, "--size: '99999999999x720' is not WIDTHxHEIGHT between 320x240 and 7680x4320"},
      {{"--size", "1280x"}, "--size: '1280x' is not WIDTHxHEIGHT between 320x240 and 7680x4320"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags[0] + " " + c.flags[1]);
    std::vector<std::string> argv = {SHIFT_EXE, "--headless", "--list", "--content", SHIFT_SOURCE_DIR "/content"};
    argv.insert(argv.end(), c.flags.begin(), c.flags.end());
    const auto run = shift::testing::runProgram(argv);
    // Exit status 2 marks a refused command line; a fault in the content ends the game with 1
    // instead, as GameContentTest expects.
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

// The accepting side of the limits above: the largest frame count, the seed 2^64 - 1 and the
// largest window size, given together in one run.
TEST(Options, NumbersAtTheEndsOfTheirRangesAreTaken) {
  const auto run = shift::testing::runProgram({SHIFT_EXE, "--headless", "--list", "--content",
                                               SHIFT_SOURCE_DIR "/content", "--frames", "100000000", "--seed",
                                               "18446744073709551615", "--size", "7680x4320"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

// Preset names are matched with their case, so "HIGH" is refused while "high" passes. An empty
// value is refused as well, and the message then shows it as a pair of quotes with nothing between
// them.
TEST(Options, TheQualityFlagTakesTheThreePresetsAndRefusesAnythingElse) {
  struct Case {
    const char* value;
    int exitCode;
  } cases[] = {{"low", 0}, {"medium", 0}, {"high", 0}, {"ultra", 2}, {"custom", 2}, {"HIGH", 2}, {"", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto run = shift::testing::runProgram(
        {SHIFT_EXE, "--headless", "--list", "--content", SHIFT_SOURCE_DIR "/content", "--quality", c.value});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    if (c.exitCode == 2) {
      EXPECT_NE(run.output.find(std::string("--quality: '") + c.value + "' is not one of low, medium, high"),
                std::string::npos)
          << run.output;
    }
  }
}

// The two flags contradict each other, so the run must end with the status of a refused command
// line and name both flags.
TEST(Options, TheBenchmarkDrawsInAWindow) {
  const auto run = shift::testing::runProgram({SHIFT_EXE, "--benchmark", "--headless"});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("--benchmark draws in a window; it cannot go with --headless"), std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace shift::app

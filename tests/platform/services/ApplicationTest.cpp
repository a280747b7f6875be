/*
 * Checks which addresses Application hands to the system's opener, how real programs are started
 * and collected, and how quitting is requested. The address tests put a recording launcher in
 * place of the real one, so an accepted address ends up in a list and opens nothing. The
 * SpawnLauncher tests start real processes and need no engine.
 */
#include "platform/services/Application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/Address.h"
#include "platform/services/ProcessLauncher.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Records what would have been started; starts nothing.
class RecordingLauncher : public ProcessLauncher {
 public:
  bool launch(std::span<const std::string> argv) override {
    // The span does not own its strings, so they are copied for the checks made after the call.
    launches.emplace_back(argv.begin(), argv.end());
    return true;
  }
  std::vector<std::vector<std::string>> launches;
};

class OpeningAddresses : public EngineTest {
 protected:
  OpeningAddresses() { Application::setLauncher(&launcher); }
  RecordingLauncher launcher;
};

TEST_F(OpeningAddresses, OnlyWellFormedHttpAndHttpsAddressesReachTheOpener) {
  struct Case {
    std::string address;
    bool accepted;
  };
  // Percent signs need two hex digits: %20 passes, %zz and %4 do not. The case with an embedded
  // null gives its length, 22, because a plain literal would stop after the 20 valid characters
  // and be accepted.
  const Case cases[] = {
      {"https://example.com", true},
      {"http://example.com/path?q=1&x=%20y#part", true},
      {"HTTPS://Example.COM/Store", true},
      {"https://user@example.com:8080/", true},
      {"https://example.com/a(b)c;d=e,f*g+h!i$j'k~l", true},
      {"", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.com", false},
      {"mailto:someone@example.com", false},
      {"data:text/html,hi", false},
      {"example.com", false},
      {"http:example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://:80/", false},
      {"https://exa mple.com", false},
      {" https://example.com", false},
      {"https://example.com/\n", false},
      {"https://ex\tample.com", false},
      {std::string("https://example.com/\0x", 22), false},
      {"https://example.com/\x7f", false},
      {"https://example.com/\xc3\xa9", false},
      {"https://example.com/\"quoted\"", false},
      {"https://example.com/<b>", false},
      {"https://example.com/a`b`", false},
      {"https://example.com/%zz", false},
      {"https://example.com/%4", false},
      {"-https://example.com", false},
  };
  for (const Case& c : cases) {
    // Some cases hold control characters, which would garble the trace if printed raw.
    SCOPED_TRACE(printableAddress(c.address));
    launcher.launches.clear();
    // Marks the log's length, so that the search below sees only lines written for this case.
    size_t before = Log::count();
    EXPECT_EQ(Application::openAddress(c.address), c.accepted);
    // The check on its own and the call that opens must agree on every case.
    EXPECT_EQ(isOpenableAddress(c.address), c.accepted);
    if (c.accepted) {
      ASSERT_EQ(launcher.launches.size(), 1u);
      EXPECT_EQ(launcher.launches[0], (std::vector<std::string>{"xdg-open", c.address}))
          << "the address goes as one argument, untouched";
    } else {
      EXPECT_TRUE(launcher.launches.empty());
      EXPECT_TRUE(Log::contains("Refused to open", before));
    }
  }
}

TEST_F(OpeningAddresses, ARefusalLogLineShowsControlCharactersEscaped) {
  Application::openAddress("https://example.com/\nInjected line");
  // The line break becomes \x0a and the space \x20, so the text after them stays inside the quotes
  // on the same log line.
  EXPECT_TRUE(Log::contains("Refused to open 'https://example.com/\\x0aInjected\\x20line'"));
}

TEST_F(OpeningAddresses, HeadlessRunsLogTheAddressInsteadOfOpeningIt) {
  Application::setHeadless(true);
  // Headless still answers true for an accepted address, although nothing is launched.
  EXPECT_TRUE(Application::openAddress("https://example.com/privacy"));
  EXPECT_TRUE(launcher.launches.empty());
  EXPECT_TRUE(Log::contains("Would open https://example.com/privacy"));
  EXPECT_FALSE(Application::openAddress("file:///etc/passwd")) << "headless refuses the same addresses";
}

TEST(SpawnLauncher, StartsAProgramWithoutWaitingAndCollectsItLater) {
  SpawnLauncher launcher;
  std::vector<std::string> argv{"true"};
  ASSERT_TRUE(launcher.launch(argv));
  // The count stays at 1 until reap() collects the child, so it does not matter here if the
  // program has already ended.
  EXPECT_EQ(launcher.running(), 1u);
  // Waits up to five seconds, 500 times 10 ms, and stops as soon as the child is collected.
  for (int i = 0; i < 500 && launcher.running() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    launcher.reap();
  }
  EXPECT_EQ(launcher.running(), 0u);
}

TEST(SpawnLauncher, AMissingProgramIsReportedNotFatal) {
  // There is no engine fixture here, so the test empties the log itself before it searches it.
  Log::clear();
  SpawnLauncher launcher;
  std::vector<std::string> argv{"shift-city-no-such-program", "https://example.com"};
  EXPECT_FALSE(launcher.launch(argv));
  EXPECT_TRUE(Log::contains("Could not start shift-city-no-such-program"));
  // An empty argument list names no program and is reported as a failure as well.
  EXPECT_FALSE(launcher.launch({}));
}

class Quitting : public EngineTest {};

TEST_F(Quitting, QuitEndsTheFrameLoopAfterThisFrame) {
  EXPECT_FALSE(engine.quitRequested());
  Application::quit();
  // The request is visible at once, without a frame having run.
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace shift::testing

/*
 * Checks how the fullscreen wish and an installed window share the answer to
 * Display::fullscreen(). With a complete hook the window's own state is read back, even when it
 * refused the switch or was changed from outside. Without one the last wish is returned and a log
 * line marks a change. FakeWindow supplies both callbacks and counts its switches, which tells a
 * forwarded request from one that was only remembered.
 */
#include "platform/services/Display.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// A window that switches when it may, counts the switches and can be switched by the player (F11).
struct FakeWindow {
  bool fullscreen = false;
  bool refuses = false;
  int switches = 0;

  // Both callbacks capture this, so the window must stay alive and in place while its hook is
  // installed.
  Display::Hook hook() {
    return {[this](bool on) {
              ++switches;
              if (!refuses) fullscreen = on;
              return fullscreen;
            },
            [this] { return fullscreen; }};
  }
};

// Every case starts with no window hooked up (support/Main.cpp puts the process back).
using DisplayTest = ::testing::Test;

TEST_F(DisplayTest, WithoutAWindowTheWishIsKeptAndEachChangeLoggedOnce) {
  struct Step {
    bool ask;
    // A line is due only when the wish differs from the one before it, starting from false: asking
    // true, true, false logs yes, no, yes.
    bool logs;
  } steps[] = {{true, true}, {true, false}, {false, true}, {false, false}, {true, true}};
  int asked = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(asked);
    const size_t from = Log::count();
    EXPECT_EQ(Display::setFullscreen(s.ask), s.ask);
    EXPECT_EQ(Display::fullscreen(), s.ask);
    EXPECT_EQ(Log::contains("no window to switch", from), s.logs);
    EXPECT_EQ(Display::requests(), ++asked);
  }
  EXPECT_FALSE(Display::hasWindow());
}

TEST_F(DisplayTest, TheWindowDecidesTheStateInEffect) {
  struct Case {
    bool refuses, ask, result;
  } cases[] = {{false, true, true}, {false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refuses);
    FakeWindow window;
    window.refuses = c.refuses;
    Display::install(window.hook());
    EXPECT_EQ(Display::setFullscreen(c.ask), c.result);
    EXPECT_EQ(window.switches, 1);
    EXPECT_EQ(window.fullscreen, c.result);
    EXPECT_EQ(Display::fullscreen(), c.result);
    // Display holds callbacks into window, which dies at the end of this pass, so the hook has to
    // go first.
    Display::reset();
  }
}

TEST_F(DisplayTest, ASwitchMadeAtTheWindowIsWhatTheGameReads) {
  FakeWindow window;
  Display::install(window.hook());
  window.fullscreen = true;  // F11
  EXPECT_TRUE(Display::fullscreen());
  EXPECT_EQ(Display::requests(), 0);
}

TEST_F(DisplayTest, RemovingTheWindowKeepsItsLastStateAsTheWish) {
  FakeWindow window;
  Display::install(window.hook());
  Display::setFullscreen(true);
  Display::uninstall();
  // Changed after the removal: a Display that still read the window would return false below.
  window.fullscreen = false;
  EXPECT_FALSE(Display::hasWindow());
  EXPECT_TRUE(Display::fullscreen());
  Display::setFullscreen(false);
  EXPECT_EQ(window.switches, 1);
}

TEST_F(DisplayTest, AHalfHookIsNoWindow) {
  FakeWindow window;
  Display::Hook hook = window.hook();
  hook.current = nullptr;
  Display::install(hook);
  EXPECT_FALSE(Display::hasWindow());
  Display::setFullscreen(true);
  EXPECT_EQ(window.switches, 0);
  EXPECT_TRUE(Display::fullscreen());
}

}  // namespace
}  // namespace shift::testing

/*
 * Drives a simulated controller through SDL's event queue and checks what the game's input then
 * reports. Calls on the pad change its state, pump() passes the waiting events to the device layer
 * and starts an input frame, and the tests read Input after that. Input is reached through static
 * calls and so outlives each test, which is why the fixture unplugs the pad at the end. Where
 * SDL's controller subsystem cannot start, the tests are skipped.
 */
#include "app/devices/VirtualPad.h"

#include <gtest/gtest.h>

#include <string>

#include "app/devices/Devices.h"
#include "platform/input/Input.h"

namespace shift::app {
namespace {
using namespace shift::platform;

// The headless device layer with the virtual pad: what the game sees after each event pump.
class VirtualPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    devices = std::make_unique<Devices>(true);
    if (!devices->running()) GTEST_SKIP() << "no game-controller subsystem here";
  }
  // The pad is unplugged and pumped while the device layer still exists, so that Input hears of
  // the removal. Otherwise a connected pad could carry over into the next test, and the first one
  // here expects none at its start.
  void TearDown() override {
    pad.unplug();
    pump();
  }
  // One frame's events, then the input step.
  void pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) devices->handle(e, 1280, 720);
    Input::beginFrame(1.0f / 60.0f);
  }
  // ASSERT_TRUE returns from plug() alone: if the pad cannot be plugged in, pump() is skipped and
  // the calling test carries on with the failure recorded.
  void plug() {
    ASSERT_TRUE(pad.plug(error)) << error;
    pump();
  }

  // Held by pointer so that a test can destroy the device layer and build another halfway through.
  std::unique_ptr<Devices> devices;
  VirtualPad pad;
  std::string error;
};

TEST_F(VirtualPadTest, PluggingInConnectsAGamepadAndUnpluggingLetsGoOfIt) {
  EXPECT_FALSE(Input::gamepadConnected());
  plug();
  EXPECT_TRUE(Input::gamepadConnected());
  EXPECT_EQ(devices->controllerCount(), 1u);
  ASSERT_TRUE(pad.setButton(SDL_CONTROLLER_BUTTON_A, true, error));
  pump();
  EXPECT_TRUE(Input::gamepadButton(GamepadButton::South));
  // Button A is still held here, and the test sends no release for it; the removal by itself has
  // to clear the button.
  pad.unplug();
  pump();
  EXPECT_FALSE(Input::gamepadConnected());
  EXPECT_FALSE(Input::gamepadButton(GamepadButton::South)) << "a pad pulled out with a button down lets go";
  EXPECT_EQ(devices->controllerCount(), 0u);
  EXPECT_FALSE(pad.setButton(SDL_CONTROLLER_BUTTON_A, true, error));
  // And in again: a new device, as a pad put back on its cable.
  plug();
  EXPECT_TRUE(Input::gamepadConnected());
  ASSERT_TRUE(pad.setButton(SDL_CONTROLLER_BUTTON_B, true, error));
  pump();
  EXPECT_TRUE(Input::gamepadButtonDown(GamepadButton::East));
}

TEST_F(VirtualPadTest, APadInBeforeTheDevicesStartIsOpenedOnceAndLetGoOnce) {
  // The pad goes in while no device layer runs; its added report is still queued when one starts.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
  // The fixture's device layer goes first. SDL counts the starts of a subsystem, so the hold taken
  // above keeps the controller subsystem up while the pad is plugged in with nobody listening.
  devices.reset();
  ASSERT_TRUE(pad.plug(error)) << error;
  devices = std::make_unique<Devices>(true);
  // Gives back the test's own hold, and not before the new device layer exists, so the subsystem
  // does not stop in between.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // Checked before any pump, so this count comes from the constructor and not from a handled
  // event.
  EXPECT_EQ(devices->controllerCount(), 1u) << "the device layer found the pad at start";
  pump();
  EXPECT_EQ(devices->controllerCount(), 1u) << "and did not open it again for the added report";
  EXPECT_TRUE(Input::gamepadConnected());
  pad.unplug();
  pump();
  EXPECT_EQ(devices->controllerCount(), 0u);
  EXPECT_FALSE(Input::gamepadConnected());
}

TEST_F(VirtualPadTest, EveryButtonArrivesAsTheGamesButtonOfTheSameName) {
  struct Case {
    const char* name;
    GamepadButton expected;
  } cases[] = {
      {"a", GamepadButton::South},          {"b", GamepadButton::East},
      {"x", GamepadButton::West},           {"y", GamepadButton::North},
      {"back", GamepadButton::Back},        {"start", GamepadButton::Start},
      {"leftshoulder", GamepadButton::LeftShoulder}, {"rightshoulder", GamepadButton::RightShoulder},
      {"leftstick", GamepadButton::LeftStick},       {"rightstick", GamepadButton::RightStick},
      {"dpup", GamepadButton::DPadUp},      {"dpdown", GamepadButton::DPadDown},
      {"dpleft", GamepadButton::DPadLeft},  {"dpright", GamepadButton::DPadRight},
  };
  plug();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_GameControllerButton b = VirtualPad::buttonNamed(c.name);
    ASSERT_NE(b, SDL_CONTROLLER_BUTTON_INVALID);
    ASSERT_TRUE(pad.setButton(b, true, error));
    pump();
    EXPECT_TRUE(Input::gamepadButtonDown(c.expected));
    // Released before the next row, so that each row starts with its buttons up and a press cannot
    // be mistaken for an earlier one.
    ASSERT_TRUE(pad.setButton(b, false, error));
    pump();
    EXPECT_FALSE(Input::gamepadButton(c.expected));
  }
  EXPECT_EQ(VirtualPad::buttonNamed("paddle1"), SDL_CONTROLLER_BUTTON_INVALID) << "not on the standard pad";
  EXPECT_EQ(VirtualPad::buttonNamed("south"), SDL_CONTROLLER_BUTTON_INVALID);
}

// Vertical stick axes change sign on the way: SDL counts down as positive and the game counts up,
// so righty 0.5 arrives as -0.5. Horizontal axes and triggers keep their sign. The last two rows
// depend on their order, since the right trigger goes to 0.5 and then has to come back to 0.
TEST_F(VirtualPadTest, SticksAndTriggersArriveWithTheGamesSignsAndRanges) {
  struct Case {
    const char* name;
    float value;
    GamepadAxis axis;
    float raw;  // what the game's input holds before its dead zone
  } cases[] = {
      {"leftx", 1, GamepadAxis::LeftX, 1},
      {"leftx", -1, GamepadAxis::LeftX, -1},
      {"lefty", -1, GamepadAxis::LeftY, 1},  // pushed away: up for the game
      {"righty", 0.5f, GamepadAxis::RightY, -0.5f},
      {"rightx", 0, GamepadAxis::RightX, 0},
      {"lefttrigger", 1, GamepadAxis::LeftTrigger, 1},
      {"righttrigger", 0.5f, GamepadAxis::RightTrigger, 0.5f},
      {"righttrigger", 0, GamepadAxis::RightTrigger, 0},
  };
  plug();
  // Read before any setAxis call: a trigger that rested at the middle of its travel would give
  // about 0.5 and fail here.
  EXPECT_NEAR(Input::gamepadAxisRaw(GamepadAxis::LeftTrigger), 0, 1e-3f) << "triggers rest released";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
    ASSERT_TRUE(pad.setAxis(VirtualPad::axisNamed(c.name), c.value, error));
    pump();
    // The tolerance leaves room for SDL's 16-bit axis values, in which 0.5 has no exact form:
    // 16383 / 32767 is about 0.49998.
    EXPECT_NEAR(Input::gamepadAxisRaw(c.axis), c.raw, 2e-3f);
  }
  EXPECT_EQ(VirtualPad::axisNamed("throttle"), SDL_CONTROLLER_AXIS_INVALID);
}

}  // namespace
}  // namespace shift::app

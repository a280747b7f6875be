/*
 * Feeds raw device reports into the engine and checks what game code then reads as touches, keys,
 * axes, buttons, tilt and gestures. Reports from real devices are gathered by InputFeed and turned
 * into phases and edges when a frame runs, so most steps are a report, one frame and then the
 * checks. Virtual axes and buttons are on-screen controls that register with Input and are read at
 * once, without a frame. Named axes and buttons merge these sources under one name.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/input/TouchGestures.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

using InputTest = EngineTest;

// A touch lives one frame beyond its release: that frame reports Ended with the last movement,
// (35,15) - (30,15) = (5,0), and the next one drops it. Moved and Stationary depend on whether the
// position changed since the previous frame.
TEST_F(InputTest, TouchPhasesFollowAFingerAcrossFrames) {
  struct Step {
    const char* report;  // what the device reports before the frame
    int count;
    TouchPhase phase;
    Vec2 position, delta;
  } steps[] = {
      {"down", 1, TouchPhase::Began, {10, 10}, {0, 0}},
      {"", 1, TouchPhase::Stationary, {10, 10}, {0, 0}},
      {"move", 1, TouchPhase::Moved, {30, 15}, {20, 5}},
      {"", 1, TouchPhase::Stationary, {30, 15}, {0, 0}},
      {"up", 1, TouchPhase::Ended, {35, 15}, {5, 0}},
      {"", 0, TouchPhase::Ended, {}, {}},
  };
  for (const Step& s : steps) {
    std::string r = s.report;
    if (r == "down") InputFeed::pointerDown(3, 10, 10);
    if (r == "move") InputFeed::pointerMove(3, 30, 15);
    if (r == "up") InputFeed::pointerUp(3, 35, 15);
    frames(1);
    // This has to stop the test on failure, because getTouch throws for an index at or beyond the
    // count.
    ASSERT_EQ(Input::touchCount(), s.count) << "after " << r;
    if (s.count == 0) continue;
    // The index is the place in the list of current touches, not the finger: finger 3 is found at
    // index 0.
    const Touch& t = Input::getTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, s.phase) << "after " << r;
    EXPECT_EQ(t.position, s.position) << "after " << r;
    EXPECT_EQ(t.deltaPosition, s.delta) << "after " << r;
    // The press position stays where the finger first went down, whatever the later moves.
    EXPECT_EQ(t.pressPosition, Vec2(10, 10));
  }
  EXPECT_THROW(Input::getTouch(0), IndexOutOfRange);
}

// A quick tap must not vanish between two frames. The press is shown in the first frame and the
// release is held back to the second, for touches and keys alike.
TEST_F(InputTest, APressAndReleaseBetweenTwoFramesShowAsBeganThenEnded) {
  InputFeed::pointerDown(1, 5, 5);
  InputFeed::pointerUp(1, 5, 5);
  InputFeed::key(KeyCode::Space, true);
  InputFeed::key(KeyCode::Space, false);
  frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::getKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::getButton("Jump"));
  frames(1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::getKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::getKey(KeyCode::Space));
}

TEST_F(InputTest, TwoFingersKeepTheirOwnPhases) {
  InputFeed::pointerDown(0, 1, 1);
  frames(1);
  InputFeed::pointerDown(1, 2, 2);
  InputFeed::pointerMove(0, 4, 1);
  frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::findTouch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(Input::findTouch(1)->phase, TouchPhase::Began);
  // A cancel behaves like a release with its own phase: it shows for one frame, then the finger is
  // gone while the other one keeps its place and phase.
  InputFeed::pointerCancel(0);
  frames(1);
  EXPECT_EQ(Input::findTouch(0)->phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::findTouch(1)->phase, TouchPhase::Stationary);
  frames(1);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::findTouch(0), nullptr);
}

TEST_F(InputTest, TheMouseLeftButtonIsFingerZero) {
  InputFeed::mouseMove(50, 60);
  // The press takes the position of the last mouse move, so the touch begins at (50,60).
  InputFeed::mouseButton(0, true);
  frames(1);
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_TRUE(Input::getMouseButton(0));
  ASSERT_NE(Input::findTouch(0), nullptr);
  EXPECT_EQ(Input::findTouch(0)->position, Vec2(50, 60));
  InputFeed::mouseMove(70, 65);
  frames(1);
  EXPECT_EQ(Input::findTouch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(Input::mousePosition(), Vec3(70, 65, 0));
  InputFeed::mouseButton(0, false);
  // Only the left button makes a touch. This one is down when the count is checked below, and the
  // count is still 0 once finger zero's Ended frame has passed.
  InputFeed::mouseButton(1, true);
  frames(1);
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  EXPECT_FALSE(Input::getMouseButton(0));
  EXPECT_TRUE(Input::getMouseButtonDown(1));
  InputFeed::mouseMove(90, 90);  // no button: moves the mouse only
  frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), Vec3(90, 90, 0));
}

TEST_F(InputTest, KeysReadByNameAndByCodeGoDownHoldAndGoUp) {
  // The codes of letter keys are their lower-case ASCII values. They are also what saved bindings
  // store, so changing one would change the meaning of existing settings.
  EXPECT_EQ(static_cast<int>(KeyCode::H), 104);
  struct Frame {
    int report;  // +1 down, -1 up, 0 nothing
    bool down, held, up;
  } frameSteps[] = {{+1, true, true, false}, {0, false, true, false}, {-1, false, false, true}, {0, false, false, false}};
  for (const Frame& f : frameSteps) {
    if (f.report != 0) InputFeed::key(static_cast<KeyCode>(104), f.report > 0);
    frames(1);
    EXPECT_EQ(Input::getKeyDown(KeyCode::H), f.down);
    // Names match in either case: "h" and "H" reach the same key.
    EXPECT_EQ(Input::getKeyDown("h"), f.down);
    EXPECT_EQ(Input::getKey("H"), f.held);
    EXPECT_EQ(Input::getKeyUp(KeyCode::H), f.up);
  }
  EXPECT_EQ(keyCodeFromName("left shift"), KeyCode::LeftShift);
  EXPECT_EQ(keyName(KeyCode::UpArrow), "up");
  EXPECT_EQ(keyName(KeyCode::C), "c");
  // Reading an unknown name throws, but reporting one only returns false and logs it, so an odd
  // device report does not stop the engine.
  EXPECT_THROW(Input::getKey("no such key"), UnknownName);
  EXPECT_FALSE(InputFeed::key("no such key", true));
  EXPECT_TRUE(Log::contains("no key is named \"no such key\""));
}

// What the device does for one case; each case starts from released keys and a centred pad.
struct AxisCase {
  const char* name;
  const char* axis;
  KeyCode key;
  float padX, rightTrigger;
  // The virtual value is used only when this is set. A registered axis at 0 is a case of its own,
  // because it must let the keys through.
  bool registerVirtual;
  float virtualValue;
  float expected;
};

// The sources are asked in order and the first one that is not centred decides. With the default
// stick dead zone of 0.2, a stick at 0.6 reads (0.6 - 0.2) / 0.8 = 0.5. An unknown axis reads 0
// rather than throwing, unlike an unknown key name.
TEST_F(InputTest, NamedAxesTakeTheVirtualAxisElseKeysElseGamepad) {
  const AxisCase cases[] = {
      {"nothing pressed", "Horizontal", KeyCode::None, 0, 0, false, 0, 0},
      {"right arrow", "Horizontal", KeyCode::RightArrow, 0, 0, false, 0, 1},
      {"A key", "Horizontal", KeyCode::A, 0, 0, false, 0, -1},
      {"stick inside the dead zone", "Horizontal", KeyCode::None, 0.15f, 0, false, 0, 0},
      {"stick past the dead zone is rescaled", "Horizontal", KeyCode::None, 0.6f, 0, false, 0, 0.5f},
      {"stick fully left", "Horizontal", KeyCode::None, -1, 0, false, 0, -1},
      {"virtual axis overrides keys", "Horizontal", KeyCode::RightArrow, 0, 0, true, -0.5f, -0.5f},
      {"centred virtual axis lets keys through", "Horizontal", KeyCode::RightArrow, 0, 0, true, 0, 1},
      {"W key", "Vertical", KeyCode::W, 0, 0, false, 0, 1},
      {"E key", "Throttle", KeyCode::E, 0, 0, false, 0, 1},
      {"Q key", "Throttle", KeyCode::Q, 0, 0, false, 0, -1},
      {"right trigger", "Throttle", KeyCode::None, 0, 1, false, 0, 1},
      {"virtual throttle", "Throttle", KeyCode::None, 0, 0, true, 0.25f, 0.25f},
      {"unknown axis", "Warp", KeyCode::Space, 0, 0, false, 0, 0},
  };
  InputFeed::setGamepadConnected(true);
  for (const AxisCase& c : cases) {
    if (c.key != KeyCode::None) InputFeed::key(c.key, true);
    InputFeed::setGamepadAxis(GamepadAxis::LeftX, c.padX);
    InputFeed::setGamepadAxis(GamepadAxis::RightTrigger, c.rightTrigger);
    VirtualAxis* v = c.registerVirtual ? &Input::registerVirtualAxis(c.axis) : nullptr;
    if (v) v->update(c.virtualValue);
    frames(1);
    EXPECT_FLOAT_EQ(Input::getAxisRaw(c.axis), c.expected) << c.name;
    // Runs for cases without a virtual axis too, so null must be accepted here.
    Input::unregisterVirtualAxis(v);
    if (c.key != KeyCode::None) InputFeed::key(c.key, false);
    // Lets the key release take effect, so the next case does not inherit the key.
    frames(1);
  }
}

// Registrations under one name stack up. Removing the newest uncovers the one below with the value
// it already had, and a virtual axis is read without smoothing.
TEST_F(InputTest, TheNewestVirtualAxisOfANameWinsUntilUnregistered) {
  VirtualAxis& first = Input::registerVirtualAxis("Vertical");
  VirtualAxis& second = Input::registerVirtualAxis("Vertical");
  first.update(0.3f);
  second.update(0.8f);
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.8f);
  Input::unregisterVirtualAxis(&second);
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.3f);
  Input::unregisterVirtualAxis(&first);
  Input::unregisterVirtualAxis(&first);  // a second unregister is ignored
  EXPECT_EQ(Input::findVirtualAxis("Vertical"), nullptr);
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0);
}

TEST_F(InputTest, JumpComesFromAVirtualButtonSpaceOrTheGamepad) {
  VirtualButton& jump = Input::registerVirtualButton("Jump");
  // The edge shows straight away and lasts until the next frame, after which the button is merely
  // held.
  jump.pressed();
  EXPECT_TRUE(Input::getButtonDown("Jump"));
  frames(1);
  EXPECT_TRUE(Input::getButton("Jump"));
  EXPECT_FALSE(Input::getButtonDown("Jump"));
  jump.released();
  EXPECT_TRUE(Input::getButtonUp("Jump"));
  Input::unregisterVirtualButton(&jump);
  frames(1);
  EXPECT_FALSE(Input::getButton("Jump"));

  InputFeed::setGamepadConnected(true);
  InputFeed::setGamepadButton(GamepadButton::South, true);
  frames(1);
  EXPECT_TRUE(Input::getButtonDown("Jump"));
  frames(1);
  EXPECT_TRUE(Input::getButton("Jump"));
  EXPECT_FALSE(Input::getButtonDown("Jump"));
  InputFeed::setGamepadConnected(false);  // unplugging releases the pad
  frames(1);
  EXPECT_FALSE(Input::getButton("Jump"));
  EXPECT_FALSE(Input::getButton("NoSuchButton"));
}

// The stick is measured as a whole: its length is clamped to 1, reduced by the dead zone, rescaled
// and multiplied by the sensitivity, and the direction is kept. At (0.14, 0.14) the length is
// 0.198, inside the 0.2 zone, so both axes read 0. A trigger goes through the same steps on its
// single value, with a zone of 0.1.
TEST_F(InputTest, SticksPassARoundDeadZoneAndTriggersTheirOwn) {
  struct Case {
    const char* what;
    PadResponse response;
    GamepadAxis axis;  // the one read
    float x, y;        // the left stick as reported
    float trigger;     // the right trigger as reported
    float expected;
  };
  const PadResponse standard;
  PadResponse keen;
  keen.stickSensitivity = 2;
  keen.triggerSensitivity = 2;
  PadResponse wide;
  wide.stickDeadZone = 0.5f;
  wide.triggerDeadZone = 0.5f;
  const Case cases[] = {
      {"a stick resting off centre on both axes reads 0", standard, GamepadAxis::LeftX, 0.14f, 0.14f, 0, 0},
      // A square zone would leave x at 0 here; the round one sees the push on the whole stick.
      {"a diagonal push keeps its small axis", standard, GamepadAxis::LeftX, 0.15f, 0.9f, 0, 0.1464f},
      {"past the zone the push is rescaled", standard, GamepadAxis::LeftX, 0.6f, 0, 0, 0.5f},
      {"full travel reads 1", standard, GamepadAxis::LeftY, 0, -1, 0, -1},
      {"a stick past the unit circle stays inside it", standard, GamepadAxis::LeftX, 1, 1, 0, 0.7071f},
      {"sensitivity reaches full output early", keen, GamepadAxis::LeftX, 0.6f, 0, 0, 1},
      {"sensitivity doubles a small push", keen, GamepadAxis::LeftX, 0.4f, 0, 0, 0.5f},
      {"a wide zone swallows half the travel", wide, GamepadAxis::LeftX, 0.45f, 0, 0, 0},
      {"a trigger resting a little pressed reads 0", standard, GamepadAxis::RightTrigger, 0, 0, 0.08f, 0},
      {"a trigger past its zone is rescaled", standard, GamepadAxis::RightTrigger, 0, 0, 0.55f, 0.5f},
      {"a trigger's sensitivity", keen, GamepadAxis::RightTrigger, 0, 0, 0.325f, 0.5f},
      {"a trigger's wide zone", wide, GamepadAxis::RightTrigger, 0, 0, 0.75f, 0.5f},
  };
  InputFeed::setGamepadConnected(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input::setPadResponse(c.response);
    InputFeed::setGamepadAxis(GamepadAxis::LeftX, c.x);
    InputFeed::setGamepadAxis(GamepadAxis::LeftY, c.y);
    InputFeed::setGamepadAxis(GamepadAxis::RightTrigger, c.trigger);
    frames(1);
    EXPECT_NEAR(Input::gamepadAxis(c.axis), c.expected, 1e-3f);
  }
  InputFeed::setGamepadConnected(false);
  frames(1);
  // The trigger was last reported at 0.75, so this 0 comes from the unplugging and not from the
  // last report.
  EXPECT_EQ(Input::gamepadAxis(GamepadAxis::RightTrigger), 0) << "an unplugged pad reads nothing";
  EXPECT_EQ(Input::gamepadAxisRaw(GamepadAxis::LeftX), 0);
}

TEST_F(InputTest, PadResponsesOutsideTheirRangesAreClamped) {
  PadResponse wild;
  wild.stickDeadZone = 2;
  wild.triggerDeadZone = -1;
  wild.stickSensitivity = 0;
  // NaN fails every ordered comparison, so limits alone cannot be relied on to catch it. It gets
  // the default instead of an end of the range.
  wild.triggerSensitivity = std::numeric_limits<float>::quiet_NaN();
  Input::setPadResponse(wild);
  const PadResponse r = Input::padResponse();
  EXPECT_FLOAT_EQ(r.stickDeadZone, PadResponse::kMaxDeadZone);
  EXPECT_FLOAT_EQ(r.triggerDeadZone, 0);
  EXPECT_FLOAT_EQ(r.stickSensitivity, PadResponse::kMinSensitivity);
  EXPECT_FLOAT_EQ(r.triggerSensitivity, 1) << "not a number falls back to the default";
}

TEST_F(InputTest, GamepadButtonsReportTheirEdges) {
  InputFeed::setGamepadConnected(true);
  InputFeed::setGamepadButton(GamepadButton::DPadDown, true);
  frames(1);
  EXPECT_TRUE(Input::gamepadButtonDown(GamepadButton::DPadDown));
  frames(1);
  EXPECT_FALSE(Input::gamepadButtonDown(GamepadButton::DPadDown));
  EXPECT_TRUE(Input::gamepadButton(GamepadButton::DPadDown));
  // Unplugging counts as a release, so code waiting for the up edge still gets it.
  InputFeed::setGamepadConnected(false);  // unplugged with the button held
  frames(1);
  EXPECT_TRUE(Input::gamepadButtonUp(GamepadButton::DPadDown));
  EXPECT_FALSE(Input::gamepadButton(GamepadButton::DPadDown));
}

TEST_F(InputTest, KeyboardAxesAreSmoothedAndRawAxesAreNot) {
  InputFeed::key(KeyCode::RightArrow, true);
  frames(1);  // 1/60 s at 3 per second
  EXPECT_NEAR(Input::getAxis("Horizontal"), 0.05f, 1e-4f);
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 1);
  // At 0.05 per frame full deflection takes 20 frames; the rest show that the value stops at 1.
  frames(30);
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1);
  // Reversing snaps through zero instead of gliding back.
  InputFeed::key(KeyCode::RightArrow, false);
  InputFeed::key(KeyCode::LeftArrow, true);
  // Gliding back would read 0.95 here. Starting again from zero gives -0.05 after one frame.
  frames(1);
  EXPECT_NEAR(Input::getAxis("Horizontal"), -0.05f, 1e-4f);
}

TEST_F(InputTest, TiltFollowsTheKeysUntilASensorReports) {
  EXPECT_EQ(Input::acceleration(), Vec3(0, 0, -1));
  InputFeed::key(KeyCode::D, true);
  // Gives the tilt time to reach its full value on x.
  frames(40);
  EXPECT_FLOAT_EQ(Input::acceleration().x, 1);
  // D is still down, so the sensor's values replace the keys' tilt completely, and without waiting
  // for a frame.
  InputFeed::setAcceleration({-0.4f, 0.1f, -0.9f});
  EXPECT_EQ(Input::acceleration(), Vec3(-0.4f, 0.1f, -0.9f));
}

TEST_F(InputTest, ScreenSizeDefaultsAndRejectsEmptySizes) {
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  // One empty side is enough for the width to be refused and the old one kept.
  Screen::setSize(0, 100);
  EXPECT_EQ(Screen::width(), 1280);
  Screen::setSize(800, 600);
  EXPECT_EQ(Screen::height(), 600);
}

// A gesture is judged at release from the time held and the distance between press and release.
// Moving 5 units within 2 frames is a tap and moving 200 is a swipe, while 40 frames, two thirds
// of a second, is too long for a tap.
TEST_F(InputTest, GesturesTellTapsFromSwipes) {
  auto& gestures = scene().createObject("Gestures").addComponent<TouchGestures>();
  EXPECT_EQ(TouchGestures::current(), &gestures);
  struct Case {
    Vec2 from, to;
    int framesHeld;
    bool tap, swipe;
  } cases[] = {
      {{100, 100}, {105, 100}, 2, true, false},
      {{100, 100}, {300, 100}, 2, false, true},
      {{100, 100}, {105, 100}, 40, false, false},  // held too long for a tap, too short a way for a swipe
  };
  for (const Case& c : cases) {
    InputFeed::pointerDown(2, c.from.x, c.from.y);
    frames(c.framesHeld);
    InputFeed::pointerUp(2, c.to.x, c.to.y);
    frames(1);
    bool tap = false, swipe = false;
    // Read in the frame that handles the release. The last case expects neither kind, so gestures
    // from earlier cases must no longer be listed.
    for (const Gesture& g : gestures.gestures()) {
      tap = tap || g.kind == Gesture::Kind::Tap;
      // The swipe must report the whole way from press to release, not just its last frame.
      swipe = swipe || (g.kind == Gesture::Kind::Swipe && g.delta == c.to - c.from);
    }
    EXPECT_EQ(tap, c.tap) << c.to.x << " after " << c.framesHeld;
    EXPECT_EQ(swipe, c.swipe) << c.to.x << " after " << c.framesHeld;
  }
}

}  // namespace
}  // namespace shift::testing

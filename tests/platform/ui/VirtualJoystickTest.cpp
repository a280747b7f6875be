// The thumbstick: a finger's offset from the centre becomes the "Horizontal" and "Vertical" axes
// while it is held, the knob follows it, and letting go hands the names back to the keyboard.
#include "platform/ui/VirtualJoystick.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/input/KeyCode.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

struct DeflectionCase {
  const char* name;
  Vec2 offset;
  // range is the offset that gives full deflection; deadZone is a fraction of it, so 0.1 of 80
  // ignores offsets shorter than 8.
  float range, deadZone;
  Vec2 expected;
};

class Deflection : public ::testing::TestWithParam<DeflectionCase> {};

// Beyond the range the vector is cut to length 1 but keeps its direction, as (160, 160) becomes
// (0.707, 0.707). Outside the dead zone the value is not rescaled: 8.5 gives 8.5 / 80, not a value
// starting from 0.
TEST_P(Deflection, IsTheOffsetOverTheRangeInsideTheUnitCircleAndZeroInTheDeadZone) {
  const DeflectionCase& c = GetParam();
  const Vec2 v = VirtualJoystick::deflection(c.offset, c.range, c.deadZone);
  EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
  EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
}

// The case names become part of the test names, so gtest needs them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Offsets, Deflection,
    ::testing::Values(DeflectionCase{"Centre", {0, 0}, 80, 0.1f, {0, 0}},
                      DeflectionCase{"HalfwayRight", {40, 0}, 80, 0.1f, {0.5f, 0}},
                      DeflectionCase{"FullUp", {0, 80}, 80, 0.1f, {0, 1}},
                      DeflectionCase{"BeyondTheRangeIsCutToOne", {0, -240}, 80, 0.1f, {0, -1}},
                      DeflectionCase{"DiagonalBeyondKeepsItsDirection", {160, 160}, 80, 0.1f, {0.70710677f, 0.70710677f}},
                      DeflectionCase{"InsideTheDeadZone", {6, 4}, 80, 0.1f, {0, 0}},
                      DeflectionCase{"JustOutsideTheDeadZone", {8.5f, 0}, 80, 0.1f, {8.5f / 80, 0}},
                      DeflectionCase{"ZeroRangeReadsNothing", {50, 0}, 0, 0.1f, {0, 0}},
                      DeflectionCase{"NegativeRangeReadsNothing", {50, 0}, -10, 0.1f, {0, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

// A 200 x 200 stick centred at (200, 200) on the screen, with its knob.
class VirtualJoystickTest : public UiTest {
 protected:
  VirtualJoystickTest() {
    // From the canvas centre, 640 - 440 = 200 and 360 - 160 = 200, so the stick covers 100..300
    // both ways.
    Image& base = image("Stick", canvas->object(), {-440, -160}, {200, 200});
    stick = &base.object().addComponent<VirtualJoystick>();
    knob = &element("Knob", base.object(), {0, 0}, {80, 80}).getComponent<RectTransform>()->object();
    stick->knob = knob->getComponent<RectTransform>();
    stick->range = 80;
    stick->deadZone = 0.1f;
    frames(1);
  }
  // The stick lets go of its axes before the process state is put back.
  ~VirtualJoystickTest() override {
    // This body runs before the base class destructors, while the scene and the stick still exist.
    if (stick) stick->setEnabled(false);
  }
  // Reads the axis by name through Input, so the value may come from the stick or from the
  // keyboard, whichever holds the name.
  float horizontal() const { return Input::getAxisRaw("Horizontal"); }
  float vertical() const { return Input::getAxisRaw("Vertical"); }
  Vec2 knobAt() const { return knob->getComponent<RectTransform>()->anchoredPosition; }

  VirtualJoystick* stick = nullptr;
  SceneObject* knob = nullptr;
  static constexpr Vec2 kCentre{200, 200};
};

TEST_F(VirtualJoystickTest, AFingerHeldUpAndRightWalksThatWayAndTheKnobFollows) {
  InputFeed::pointerDown(0, kCentre.x, kCentre.y);
  frames(1);
  EXPECT_TRUE(stick->held);
  // A press right on the centre takes the stick but gives no deflection.
  EXPECT_EQ(horizontal(), 0);
  InputFeed::pointerMove(0, kCentre.x + 40, kCentre.y + 80);
  frames(2);
  EXPECT_NEAR(horizontal(), 0.5f / 1.118034f, 1e-4f);  // (40, 80) / 80, cut to length 1
  EXPECT_NEAR(vertical(), 1.0f / 1.118034f, 1e-4f);
  // The knob is cut like the axes: (40, 80) is 89.4 long and shrinks to about (35.8, 71.6), which
  // is 80 long.
  EXPECT_NEAR(knobAt().x, 40 / 1.118034f, 1e-3f);
  EXPECT_NEAR(knobAt().y, 80 / 1.118034f, 1e-3f);
}

TEST_F(VirtualJoystickTest, LettingGoCentresTheStickAndTheKeyboardSpeaksAgain) {
  InputFeed::pointerDown(0, kCentre.x, kCentre.y);
  frames(1);
  InputFeed::pointerMove(0, kCentre.x - 60, kCentre.y);
  frames(2);
  // -60 / 80 = -0.75.
  EXPECT_NEAR(horizontal(), -0.75f, 1e-4f);
  InputFeed::pointerUp(0, kCentre.x - 60, kCentre.y);
  frames(1);
  EXPECT_FALSE(stick->held);
  EXPECT_EQ(horizontal(), 0);
  EXPECT_EQ(knobAt(), Vec2(0));
  // With the stick still in charge this key would not show, so a reading of 1 proves that the axis
  // is the keyboard's again.
  InputFeed::key(KeyCode::D, true);
  frames(1);
  EXPECT_EQ(horizontal(), 1);
  InputFeed::key(KeyCode::D, false);
}

TEST_F(VirtualJoystickTest, AFingerThatWentDownElsewhereDoesNotTakeTheStick) {
  // This point is outside the stick's square. The finger then slides onto it, and only the place
  // of the press decides who owns it.
  InputFeed::pointerDown(0, 900, 500);
  frames(1);
  InputFeed::pointerMove(0, kCentre.x + 70, kCentre.y);
  frames(2);
  EXPECT_FALSE(stick->held);
  EXPECT_EQ(horizontal(), 0);
  InputFeed::pointerUp(0, kCentre.x + 70, kCentre.y);
  frames(1);
}

TEST_F(VirtualJoystickTest, ASecondFingerLeavesTheFirstOneInCharge) {
  InputFeed::pointerDown(0, kCentre.x + 40, kCentre.y);
  frames(1);
  // If this finger took over, vertical would read -1 and horizontal 0, so the checks below tell
  // the two fingers apart.
  InputFeed::pointerDown(1, kCentre.x, kCentre.y - 80);
  frames(2);
  EXPECT_EQ(stick->fingerId, 0);
  EXPECT_NEAR(horizontal(), 0.5f, 1e-4f);
  EXPECT_EQ(vertical(), 0);
  // Lifting the finger that does not own the stick must not release it.
  InputFeed::pointerUp(1, kCentre.x, kCentre.y - 80);
  frames(1);
  EXPECT_TRUE(stick->held);
  InputFeed::pointerUp(0, kCentre.x + 40, kCentre.y);
  frames(1);
}

TEST_F(VirtualJoystickTest, SwitchingItsLayerOffUnderAHeldFingerLetsGo) {
  InputFeed::pointerDown(0, kCentre.x, kCentre.y + 60);
  frames(2);
  EXPECT_NEAR(vertical(), 0.75f, 1e-4f);
  // The finger is still down here, so the release has to come from the canvas going off and not
  // from a pointer event.
  canvas->setEnabled(false);
  frames(1);
  EXPECT_FALSE(stick->held);
  EXPECT_EQ(vertical(), 0);
  InputFeed::pointerUp(0, kCentre.x, kCentre.y + 60);
  frames(1);
}

TEST_F(VirtualJoystickTest, ADisabledStickGivesTheAxesBack) {
  InputFeed::pointerDown(0, kCentre.x + 80, kCentre.y);
  frames(2);
  EXPECT_NEAR(horizontal(), 1, 1e-4f);
  // No frame runs before the checks, so disabling has to give up the axes at once.
  stick->setEnabled(false);
  EXPECT_EQ(Input::findVirtualAxis("Horizontal"), nullptr);
  EXPECT_EQ(horizontal(), 0);
  InputFeed::pointerUp(0, kCentre.x + 80, kCentre.y);
  frames(1);
}

}  // namespace
}  // namespace shift::testing

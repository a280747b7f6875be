/*
 * Drives sliders, images, toggles, buttons and on-screen input buttons, partly through their
 * setters and partly through simulated pointers. Controls are bound to methods of a shared probe,
 * whose counters and last values show what was called and how often. Pointer events go into the
 * input feed and take effect when a frame runs, so each is followed by a frame before anything is
 * checked. Positions are offsets from the centre of a 1280 by 720 screen, which is why a control
 * at {0, 0} is tapped at {640, 360}.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/InputButton.h"
#include "platform/ui/Slider.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class Controls : public UiTest {
 protected:
  // Returns a 200 by 20 slider at the centre of the canvas, bound to the probe's "Value". The
  // limits are assigned as plain fields; the tests set the value afterwards.
  Slider& slider(float lo, float hi, bool whole = false) {
    SceneObject& o = image("Power", canvas->object(), {0, 0}, {200, 20}).object();
    auto& s = o.addComponent<Slider>();
    s.minValue = lo;
    s.maxValue = hi;
    s.wholeNumbers = whole;
    s.onValueChanged.push_back(bind("Value"));
    return s;
  }
};

// Whether a call is due depends on the value after clamping, not on the one passed in. Setting 300
// on a slider already at 100 clamps to 100, so nothing changed and nobody is told. With whole
// numbers 3.6 becomes 4.
TEST_F(Controls, TheSliderValueSetterClampsAndNotifiesOnlyOnChange) {
  struct Case {
    float lo, hi;
    bool whole;
    float start, set, expected;
    bool notified;
  } cases[] = {
      {0, 100, false, 20, 50, 50, true},     {0, 100, false, 20, 150, 100, true},
      {0, 100, false, 20, -5, 0, true},      {0, 100, false, 50, 50, 50, false},
      {0, 100, false, 100, 300, 100, false}, {0, 10, true, 0, 3.6f, 4, true},
      {-1, 1, false, 0, -0.25f, -0.25f, true},
  };
  for (const Case& c : cases) {
    // The checks expect a count of exactly 1 or 0, so the probe's counter has to start from zero
    // in each case.
    freshScene();
    Slider& s = slider(c.lo, c.hi, c.whole);
    // The silent setter keeps the starting value out of the count; only the setValue below may
    // raise it.
    s.setValueWithoutNotify(c.start);
    float heard = -999;
    s.addListener([&](float v) { heard = v; });
    s.setValue(c.set);
    EXPECT_FLOAT_EQ(s.value, c.expected) << c.set;
    EXPECT_EQ(probe->floats, c.notified ? 1 : 0) << c.set;
    if (c.notified) {
      EXPECT_FLOAT_EQ(probe->lastFloat, c.expected) << c.set;
      EXPECT_FLOAT_EQ(heard, c.expected) << c.set;
    }
  }
}

// The value is the pointer's share of the width: 590 lies 50 px into 200, giving 25, and 690 lies
// 150 px in, giving 75. At 900 the pointer is past the right end but the drag goes on, and the
// value stops at 100.
TEST_F(Controls, ASliderFollowsThePointerAndMovesItsFill) {
  Slider& s = slider(0, 100);
  SceneObject& fill = element("Fill", s.object(), {0, 0}, {0, 0});
  s.fillRect = fill.getComponent<RectTransform>();
  // The slider spans x 540..740 on screen.
  InputFeed::pointerDown(0, 590, 360);
  frames(1);
  EXPECT_NEAR(s.value, 25, 1e-3f);
  InputFeed::pointerMove(0, 690, 365);
  frames(1);
  EXPECT_NEAR(s.value, 75, 1e-3f);
  EXPECT_NEAR(fill.getComponent<RectTransform>()->anchorMax.x, 0.75f, 1e-5f);
  InputFeed::pointerMove(0, 900, 365);
  frames(1);
  EXPECT_FLOAT_EQ(s.value, 100);
  InputFeed::pointerUp(0, 900, 365);
  frames(1);
  // One call for each of 25, 75 and 100. Letting go at the same spot adds none.
  EXPECT_EQ(probe->floats, 3);
}

TEST_F(Controls, ScenesSetOutOfRangeValuesThatAreClampedWhenTheControlWakes) {
  SceneObject& o = element("Bar", canvas->object(), {0, 0}, {100, 10});
  // The fields are written directly, past the clamping setters, while the object is inactive.
  // Switching it on is what brings 2 down to 1 and 40 down to maxValue, here 10.
  o.setActive(false);
  auto& img = o.addComponent<Image>();
  auto& s = o.addComponent<Slider>();
  img.fillAmount = 2;
  s.maxValue = 10;
  s.value = 40;
  o.setActive(true);
  EXPECT_FLOAT_EQ(img.fillAmount, 1);
  EXPECT_FLOAT_EQ(s.value, 10);
}

TEST_F(Controls, TheFillAmountIsClampedToZeroToOne) {
  struct Case {
    float set, expected;
  } cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.008f, 1}, {7, 1}};
  Image& bar = image("Bar", canvas->object(), {0, 0}, {100, 10});
  bar.fillMethod = Image::FillMethod::Horizontal;
  for (const Case& c : cases) {
    bar.setFillAmount(c.set);
    EXPECT_FLOAT_EQ(bar.fillAmount, c.expected) << c.set;
  }
  // The loading bar's way of filling: add a step each frame until it reads exactly 1.
  bar.setFillAmount(0);
  // 1 / 0.008 is 125 steps, and float rounding can cost one more. The loop can end on an exact
  // comparison only because the setter clamps the overshoot to 1; the limit of 1000 keeps a
  // failure from hanging the test.
  int steps = 0;
  while (bar.fillAmount != 1 && steps < 1000) {
    bar.setFillAmount(bar.fillAmount + 0.008f);
    ++steps;
  }
  EXPECT_GE(steps, 125);
  EXPECT_LE(steps, 126);
}

// Two methods hang on one event: "Flag" receives the new state as a bool and "Hit" is just
// counted. The check mark's Image is switched on and off along with the state.
TEST_F(Controls, AToggleClickFlipsItAndPassesItsStateToBoolMethods) {
  SceneObject& o = image("Compat", canvas->object(), {0, 0}, {100, 100}).object();
  Image& check = image("Check", o, {0, 0}, {50, 50});
  auto& t = o.addComponent<Toggle>();
  t.graphic = &check;
  t.onValueChanged.push_back(bind("Flag"));
  t.onValueChanged.push_back(bind("Hit"));
  tap({640, 360});
  EXPECT_TRUE(t.isOn);
  EXPECT_TRUE(check.enabled());
  EXPECT_TRUE(probe->lastBool);
  EXPECT_EQ(probe->hits, 1);
  tap({640, 360});
  EXPECT_FALSE(t.isOn);
  EXPECT_FALSE(check.enabled());
  EXPECT_EQ(probe->bools, 2);
  t.setIsOn(false);  // no change, no call
  EXPECT_EQ(probe->bools, 2);
}

// The pointer is ignored while interactable is false, for a click as for a hold. The pedal sits
// 300 to the right of the centre, hence the tap at x 940.
TEST_F(Controls, ButtonsAndHeldControlsIgnoreThePointerWhileNotInteractable) {
  Button& b = button("A", canvas->object(), {0, 0}, {100, 100}, 5);
  b.interactable = false;
  tap({640, 360});
  EXPECT_EQ(probe->hits, 0);
  b.interactable = true;
  b.click();
  EXPECT_EQ(probe->hits, 1);
  auto& hold = image("Pedal", canvas->object(), {300, 0}, {100, 100}).object().addComponent<HoldButton>();
  hold.onPress.push_back(bind("Hit"));
  hold.interactable = false;
  tap({940, 360});
  EXPECT_EQ(probe->hits, 1);
  EXPECT_FALSE(hold.isPressed());
}

}  // namespace
}  // namespace shift::testing

namespace shift::testing {
namespace {
using namespace shift::platform;

// Two pointers are down at once, at 440 and 840, the centres of the two controls. The named button
// reads as down in the first frame, whereas the key needs one more.
TEST_F(Controls, OnScreenInputButtonsHoldANamedButtonAndDeliverAKey) {
  SceneObject& jumpObject = image("Jump", canvas->object(), {-200, 0}, {100, 100}).object();
  auto& jump = jumpObject.addComponent<InputButton>();
  jump.buttonName = "Jump";
  jumpObject.setActive(false);  // the name is registered when it is enabled
  jumpObject.setActive(true);
  auto& punch = image("Punch", canvas->object(), {200, 0}, {100, 100}).object().addComponent<InputButton>();
  punch.keyName = "h";

  InputFeed::pointerDown(0, 440, 360);
  InputFeed::pointerDown(1, 840, 360);
  frames(1);
  EXPECT_TRUE(Input::getButton("Jump"));
  EXPECT_TRUE(Input::getButtonDown("Jump"));
  frames(1);  // the key arrives through the feed: down in the next frame
  EXPECT_TRUE(Input::getKeyDown(KeyCode::H));
  EXPECT_FALSE(Input::getButtonDown("Jump"));
  InputFeed::pointerUp(0, 440, 360);
  InputFeed::pointerUp(1, 840, 360);
  // Two frames, because the key's release, like its press, may arrive a frame later than that of
  // the named button.
  frames(2);
  EXPECT_FALSE(Input::getButton("Jump"));
  EXPECT_FALSE(Input::getKey(KeyCode::H));
  jumpObject.setActive(false);
  EXPECT_EQ(Input::findVirtualButton("Jump"), nullptr);
}

}  // namespace
}  // namespace shift::testing

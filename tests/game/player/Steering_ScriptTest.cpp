// The on-screen wheel: the pointer angle round its centre turns it, signed by the half the
// finger is on, clamped at the end stops, dead near the centre; released, it springs back.
#include "game/player/Steering_Script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::Steering_Script;

// A 200 x 200 wheel on a 1280 x 720 overlay, its centre at screen (200, 200).
class Steering_ScriptTest : public EngineTest {
 protected:
  Steering_ScriptTest() {
    // The event system and its input module are needed by the test that sends real pointer input;
    // the other tests call the wheel's event methods directly.
    SceneObject& es = scene().createObject("EventSystem");
    es.addComponent<EventSystem>();
    es.addComponent<StandaloneInputModule>();
    SceneObject& canvas = scene().createObject("Controls");
    canvas.addComponent<Canvas>();
    SceneObject& w = scene().createObject("Wheel", &canvas);
    auto& rt = w.addComponent<RectTransform>();
    // Measured from the middle of the screen at (640, 360), this offset puts the centre at (640 -
    // 440, 360 - 160) = (200, 200).
    rt.anchoredPosition = {-440, -160};
    rt.sizeDelta = {200, 200};
    picture = &w.addComponent<Image>();
    wheel = &w.addComponent<Steering_Script>();
    wheel->UI_Element = picture;
    frames(1);  // Start: rectangle, handlers, centre
  }

  static PointerEventData at(Vec2 p) {
    PointerEventData d;
    d.position = p;
    return d;
  }
  // The screen point at `degrees` clockwise from straight up, `radius` pixels from the centre.
  static Vec2 round(float degrees, float radius = 80) {
    // Sine goes to x and cosine to y because the angle starts at straight up and runs clockwise:
    // 90 degrees gives (280, 200). The default radius of 80 stays inside the wheel's half width of
    // 100 and outside the dead zone.
    const float r = degrees * math::kDeg2Rad;
    return {200 + radius * std::sin(r), 200 + radius * std::cos(r)};
  }

  Image* picture = nullptr;
  Steering_Script* wheel = nullptr;
};

TEST_F(Steering_ScriptTest, FindsItsCentreFromTheRectangleCorners) {
  EXPECT_FLOAT_EQ(wheel->centerPoint.x, 200);
  EXPECT_FLOAT_EQ(wheel->centerPoint.y, 200);
  EXPECT_EQ(wheel->rectT.getOrNull(), picture->rectTransform());
}

// Left and right give the same value, as (300, 200) and (100, 200) both yield 90. The sign of a
// turn must therefore come from the side the finger is on.
TEST_F(Steering_ScriptTest, PointerAngleIsTheUnsignedAngleFromUp) {
  struct Case {
    Vec2 p;
    float degrees;
  } cases[] = {
      {{200, 300}, 0}, {{300, 200}, 90}, {{100, 200}, 90}, {{200, 100}, 180},
      {{300, 300}, 45}, {{100, 300}, 45}, {{100, 100}, 135}, {{200, 200}, 0},  // at the centre: no direction
  };
  for (const Case& c : cases)
    EXPECT_NEAR(wheel->pointerAngle(c.p), c.degrees, 1e-3f) << c.p.x << "," << c.p.y;
}

TEST_F(Steering_ScriptTest, DraggingRoundTheCentreTurnsTheWheelBySideAndStopsAtTheEnds) {
  struct Case {
    const char* what;
    float press;                // degrees clockwise from up
    std::vector<float> drags;   // degrees clockwise from up
    float wheelAngle;
  } cases[] = {
      {"clockwise on the upper right turns right", 0, {30}, 30},
      {"anticlockwise on the upper left turns left", 0, {-30}, -30},
      {"clockwise on the lower right turns right", 90, {120}, 30},
      {"clockwise on the upper left turns right", -90, {-60}, 30},
      {"anticlockwise on the lower left turns left", -90, {-120}, -30},
      {"past the right end stop holds at the maximum", 0, {30, 60, 90}, 40},
      {"past the left end stop holds at the minimum", 0, {-30, -60, -90}, -40},
      {"back from the end stop turns at once", 0, {90, 60}, 10},
      {"back part of the way turns back as far", 0, {20, 5}, 5},
  };
  for (const Case& c : cases) {
    // All cases share one wheel, so the turn left over from the case before is cleared. No frame
    // runs in this loop, so what is measured comes from the events alone.
    wheel->wheelAngle = 0;
    wheel->PressEvent(at(round(c.press)));
    // Each drag adds the change since the previous event, and the sum is clamped at once. Dragging
    // from 0 to 90 stops at 40, and going back to 60 takes off 30, leaving 10; the excess beyond
    // the stop is not kept.
    for (float d : c.drags) wheel->DragEvent(at(round(d)));
    EXPECT_NEAR(wheel->GetAngle(), c.wheelAngle, 1e-3f) << c.what;
    // The clamped value is the angle divided by the end stop of 40, so it runs from -1 to 1.
    EXPECT_NEAR(wheel->GetClampedValue(), c.wheelAngle / 40, 1e-4f) << c.what;
    EXPECT_TRUE(wheel->wheelBeingHeld) << c.what;
  }
}

TEST_F(Steering_ScriptTest, ADragInsideTheDeadZoneOnlyRemembersTheAngle) {
  wheel->PressEvent(at(round(0)));
  wheel->DragEvent(at({210, 205}));  // 11 px from the centre
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 0);
  EXPECT_NEAR(wheel->wheelPrevAngle, wheel->pointerAngle({210, 205}), 1e-4f);
  // Leaving the dead zone turns by the change from there, not from the press.
  const float from = wheel->wheelPrevAngle;
  // The point (210, 205) lies 10 right and 5 up of the centre, an angle of about 63.4, so the
  // wheel turns by about 16.6. Counted from the press it would have been 80, held at 40.
  wheel->DragEvent(at(round(80)));
  EXPECT_NEAR(wheel->wheelAngle, 80 - from, 1e-3f);
}

TEST_F(Steering_ScriptTest, ReleasingDragsToTheReleasePointThenLetsGo) {
  wheel->PressEvent(at(round(0)));
  // The release point is 25 degrees on from the press with no drag between, so the turn comes from
  // the release itself. It is read before a frame can spring the wheel back.
  wheel->ReleaseEvent(at(round(25)));
  EXPECT_NEAR(wheel->wheelAngle, 25, 1e-3f);
  EXPECT_FALSE(wheel->wheelBeingHeld);
}

TEST_F(Steering_ScriptTest, AReleasedWheelSpringsBackWithoutOvershooting) {
  struct Case {
    float from;
    float speed;
    // One frame turns the wheel back by speed / 60 degrees. At 200 that is 3.33, so 40 takes 12
    // frames and 10 takes 3; at 100 it is 1.67, and 40 takes 24. For 0.5 a single step is already
    // more than enough.
    int framesToCentre;  // at 1/60 s a frame
  } cases[] = {{40, 200, 12}, {-40, 200, 12}, {10, 200, 3}, {40, 100, 24}, {0.5f, 200, 1}};
  for (const Case& c : cases) {
    wheel->wheelReleasedSpeed = c.speed;
    wheel->wheelAngle = c.from;
    int n = 0;
    // The exact comparison with 0 requires the script to land on zero and not near it. The limit
    // of 100 frames ends the loop if it does not.
    while (wheel->wheelAngle != 0 && n < 100) {
      frames(1);
      ++n;
      // The product turns negative as soon as the angle changes sign, so one check covers both
      // directions.
      EXPECT_GE(wheel->wheelAngle * c.from, 0) << "overshot from " << c.from;
    }
    // A last sliver of float rounding may take one more frame.
    EXPECT_GE(n, c.framesToCentre) << c.from;
    EXPECT_LE(n, c.framesToCentre + 1) << c.from;
  }
}

TEST_F(Steering_ScriptTest, AHeldWheelStaysTurned) {
  wheel->PressEvent(at(round(0)));
  wheel->DragEvent(at(round(30)));
  // Half a second would be ample for the spring to show if holding did not block it.
  frames(30);
  EXPECT_NEAR(wheel->wheelAngle, 30, 1e-3f);
}

TEST_F(Steering_ScriptTest, ThePictureTurnsClockwiseForAPositiveAngle) {
  // Marked as held so that the spring does not reduce the 30 degrees in the frame that turns the
  // picture.
  wheel->wheelBeingHeld = true;
  wheel->wheelAngle = 30;
  frames(1);
  // Positive rotation about z runs anticlockwise, so 30 clockwise is -30, reported as 330.
  EXPECT_NEAR(picture->transform().localEulerAngles().z, 330, 1e-3f);
}

TEST_F(Steering_ScriptTest, AFingerOnTheScreenTurnsItThroughTheEventTrigger) {
  // Build adds no trigger to the picture, so it must have been put there by the wheel's Start.
  ASSERT_NE(picture->object().getComponent<EventTrigger>(), nullptr);
  const Vec2 top = round(0), right = round(30);
  InputFeed::pointerDown(0, top.x, top.y);
  // Press, move and release each get a frame of their own, so the input module passes them on one
  // after another.
  frames(1);
  EXPECT_TRUE(wheel->wheelBeingHeld);
  InputFeed::pointerMove(0, right.x, right.y);
  frames(1);
  EXPECT_NEAR(wheel->wheelAngle, 30, 1e-2f);
  InputFeed::pointerUp(0, right.x, right.y);
  frames(1);
  EXPECT_FALSE(wheel->wheelBeingHeld);
}

TEST_F(Steering_ScriptTest, WithoutAPictureStartStopsAndIsLogged) {
  // UI_Element is left null here. The error is expected in the log, as Start is run by the engine
  // and not by the test.
  SceneObject& o = scene().createObject("BareWheel");
  o.addComponent<Steering_Script>();
  frames(1);
  EXPECT_TRUE(Log::contains("Steering_Script.Start on BareWheel"));
}

}  // namespace
}  // namespace shift::testing

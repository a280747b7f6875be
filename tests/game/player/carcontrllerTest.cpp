// The car's on-screen controls: steer buttons, race pedal by gear, brake pedal, gear button,
// and the wheel published every frame. Keyboard and gamepad rows are in DrivingKeysTest.
#include "game/player/carcontrller.h"

#include <gtest/gtest.h>

#include "game/player/Steering_Script.h"
#include "platform/core/Errors.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::carcontrller;


class carcontrllerTest : public EngineTest {
 protected:
  // Builds the three linked objects by hand: a wheel with its image, a gear button image and the
  // controls that refer to both. All links are set before any test runs a frame.
  carcontrllerTest() {
    SceneObject& w = scene().createObject("Wheel");
    w.addComponent<RectTransform>();
    wheel = &w.addComponent<game::Steering_Script>();
    wheel->UI_Element = &w.addComponent<Image>();
    SceneObject& g = scene().createObject("GearButton");
    g.addComponent<RectTransform>();
    gearImage = &g.addComponent<Image>();
    // A marker that matches neither gear picture, so a test can tell an untouched image from one
    // set by Gear().
    gearImage->sprite = "scene-start";
    controls = &scene().createObject("CarControls").addComponent<carcontrller>();
    controls->str = wheel;
    controls->gearimg = gearImage;
    // Order matters: index 0 is shown when gear is false and index 1 when it is true.
    controls->gearsp = {"gear-drive", "gear-reverse"};
  }
  game::Steering_Script* wheel = nullptr;
  Image* gearImage = nullptr;
  carcontrller* controls = nullptr;
};

TEST_F(carcontrllerTest, SteerButtonsWriteLeftRightAndNothingForOtherIndices) {
  struct Case {
    int button;
    float before, after;
  } cases[] = {{1, 0, 1}, {0, 0, -1}, {0, 1, -1}, {2, 0, 0}, {2, 1, 1}, {-1, -1, -1}};
  for (const Case& c : cases) {
    // steerval1 is static, so each case seeds it first. The nonzero seeds show that indices 2 and
    // -1 keep the old value instead of clearing it.
    carcontrller::steerval1 = c.before;
    controls->btndown(c.button);
    EXPECT_EQ(carcontrller::steerval1, c.after) << "btndown(" << c.button << ")";
  }
  // The last case leaves steerval1 at -1, so reading 0 afterwards proves that the release resets
  // it.
  controls->btnup();
  EXPECT_EQ(carcontrller::steerval1, 0);
}

TEST_F(carcontrllerTest, RacePedalDrivesForwardInDriveAndBackwardInReverse) {
  struct Case {
    bool reverseGear;
    int racevalue;
  } cases[] = {{false, -1}, {true, 1}};
  for (const Case& c : cases) {
    // Writes the static directly, so the pedal is tested without going through Gear() and its
    // pictures.
    carcontrller::gear = c.reverseGear;
    controls->Racebuttndown();
    EXPECT_EQ(carcontrller::racevalue, c.racevalue);
    controls->RacebuttnUp();
    EXPECT_EQ(carcontrller::racevalue, 0);
  }
}

TEST_F(carcontrllerTest, AtProcessStartThePedalDrivesForwardWithoutTouchingTheGear) {
  // Needs gear to be false on entry, since -1 is the drive direction.
  controls->Racebuttndown();
  EXPECT_EQ(carcontrller::racevalue, -1);
  EXPECT_EQ(gearImage->sprite, "scene-start");
}

TEST_F(carcontrllerTest, BrakePedalHoldsOneUntilReleased) {
  controls->brakebuttndown();
  EXPECT_EQ(carcontrller::brakevalue, 1);
  controls->brakebuttnUp();
  EXPECT_EQ(carcontrller::brakevalue, 0);
}

TEST_F(carcontrllerTest, GearTogglesReverseAndDriveAndShowsTheirPictures) {
  controls->Gear();
  EXPECT_TRUE(carcontrller::gear);
  EXPECT_EQ(gearImage->sprite, "gear-reverse");
  controls->Gear();
  EXPECT_FALSE(carcontrller::gear);
  EXPECT_EQ(gearImage->sprite, "gear-drive");
}

TEST_F(carcontrllerTest, ChangingGearLeavesAHeldPedalAlone) {
  controls->Racebuttndown();
  controls->Gear();
  // Gear() doesn't rewrite racevalue. The direction is chosen from gear at the moment of the
  // press, so the held value stays -1 until the next press gives 1.
  EXPECT_EQ(carcontrller::racevalue, -1);
  controls->Racebuttndown();  // the next press follows the new gear
  EXPECT_EQ(carcontrller::racevalue, 1);
}

TEST_F(carcontrllerTest, GearWithoutPicturesStopsBeforeToggling) {
  // With no pictures the lookup throws before the flag flips, so gear and picture can't disagree
  // after the failure. Keep the lookup ahead of the toggle in Gear().
  controls->gearsp = {};
  EXPECT_THROW(controls->Gear(), IndexOutOfRange);
  EXPECT_FALSE(carcontrller::gear);
}

TEST_F(carcontrllerTest, PublishesTheWheelEveryFrame) {
  frames(1);
  wheel->wheelBeingHeld = true;
  // The two samples fit a full lock of 40: -20 / 40 = -0.5, and 40 / 40 = 1. Each needs a frame
  // after the change, because steerval is published by the frame update and not when the angle is
  // set.
  wheel->wheelAngle = -20;
  frames(1);
  EXPECT_FLOAT_EQ(carcontrller::steerval, -0.5f);
  wheel->wheelAngle = 40;
  frames(1);
  EXPECT_FLOAT_EQ(carcontrller::steerval, 1);
}

}  // namespace
}  // namespace shift::testing

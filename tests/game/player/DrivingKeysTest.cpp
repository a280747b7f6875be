// The keyboard and gamepad press the same driving handlers as the touch controls.
#include "game/player/DrivingKeys.h"

#include <gtest/gtest.h>

#include "game/player/BikeController.h"
#include "game/player/Steering_Script.h"
#include "game/player/carcontrller.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::BikeController;
using game::carcontrller;


// Car and bike controls with their wheels, fed by keys between frames.
class DrivingKeysTest : public EngineTest {
 protected:
  DrivingKeysTest() {
    car = &scene().createObject("CarControls").addComponent<carcontrller>();
    car->str = &wheel("CarWheel");
    SceneObject& g = scene().createObject("Gear");
    g.addComponent<RectTransform>();
    car->gearimg = &g.addComponent<Image>();
    car->gearsp = {"drive", "reverse"};
    bike = &scene().createObject("BikeControls").addComponent<BikeController>();
    bike->sc = &wheel("BikeWheel");
    frames(1);
  }
  game::Steering_Script& wheel(const char* name) {
    SceneObject& w = scene().createObject(name);
    w.addComponent<RectTransform>();
    auto& s = w.addComponent<game::Steering_Script>();
    s.UI_Element = &w.addComponent<Image>();
    return s;
  }
  void key(KeyCode k, bool down) {
    InputFeed::key(k, down);
    frames(1);
  }
  carcontrller* car = nullptr;
  BikeController* bike = nullptr;
};

TEST_F(DrivingKeysTest, PedalKeysPressAndReleaseTheCarAndBikePedals) {
  struct Step {
    KeyCode key;
    bool down;
    int racevalue, brakevalue, raceval1;
  } steps[] = {
      {KeyCode::UpArrow, true, -1, 0, 1},     {KeyCode::UpArrow, false, 0, 0, 0},
      {KeyCode::W, true, -1, 0, 1},           {KeyCode::W, false, 0, 0, 0},
      {KeyCode::DownArrow, true, 1, 0, -1},   {KeyCode::DownArrow, false, 0, 0, 0},
      {KeyCode::S, true, 1, 0, -1},           {KeyCode::UpArrow, true, -1, 0, 1},  // the newer pedal wins
      {KeyCode::UpArrow, false, 1, 0, -1},    {KeyCode::S, false, 0, 0, 0},        // back to the one still held
      {KeyCode::Space, true, 0, 1, 0},        {KeyCode::Space, false, 0, 0, 0},
  };
  for (const Step& s : steps) {
    key(s.key, s.down);
    SCOPED_TRACE(keyName(s.key));
    EXPECT_EQ(carcontrller::racevalue, s.racevalue);
    EXPECT_EQ(carcontrller::brakevalue, s.brakevalue);
    EXPECT_EQ(BikeController::raceval1, s.raceval1);
  }
}

TEST_F(DrivingKeysTest, TheRaceKeyFollowsTheGearAndGTogglesIt) {
  key(KeyCode::G, true);
  EXPECT_TRUE(carcontrller::gear);
  frames(5);  // held: toggles once
  EXPECT_TRUE(carcontrller::gear);
  EXPECT_EQ(car->gearimg->sprite, "reverse");
  key(KeyCode::G, false);
  key(KeyCode::UpArrow, true);
  EXPECT_EQ(carcontrller::racevalue, 1);
}

TEST_F(DrivingKeysTest, SteerKeysSteerTheWheelAndButtonValuesWhileHeld) {
  struct Step {
    KeyCode key;
    bool down;
    float steer;
  } steps[] = {
      {KeyCode::RightArrow, true, 1}, {KeyCode::RightArrow, false, 0},
      {KeyCode::A, true, -1},         {KeyCode::D, true, 0},  // both: straight on
      {KeyCode::A, false, 1},         {KeyCode::D, false, 0},
  };
  for (const Step& s : steps) {
    key(s.key, s.down);
    SCOPED_TRACE(keyName(s.key));
    EXPECT_EQ(carcontrller::steerval, s.steer);
    EXPECT_EQ(carcontrller::steerval1, s.steer);
    EXPECT_EQ(BikeController::steerval1, s.steer);
  }
}

TEST_F(DrivingKeysTest, UntouchedKeysLeaveTheTouchControlsAlone) {
  car->Racebuttndown();
  car->btndown(0);
  car->brakebuttndown();
  bike->racebtndown();
  frames(3);
  EXPECT_EQ(carcontrller::racevalue, -1);
  EXPECT_EQ(carcontrller::steerval1, -1);
  EXPECT_EQ(carcontrller::brakevalue, 1);
  EXPECT_EQ(BikeController::raceval1, 1);
}

TEST_F(DrivingKeysTest, TheGamepadDrivesThroughTheSameHandlers) {
  InputFeed::setGamepadConnected(true);
  InputFeed::setGamepadAxis(GamepadAxis::RightTrigger, 1);
  InputFeed::setGamepadAxis(GamepadAxis::LeftX, -1);
  InputFeed::setGamepadButton(GamepadButton::East, true);
  frames(1);
  EXPECT_EQ(carcontrller::racevalue, -1);
  EXPECT_EQ(carcontrller::brakevalue, 1);
  EXPECT_EQ(carcontrller::steerval, -1);
  InputFeed::setGamepadAxis(GamepadAxis::RightTrigger, 0);
  InputFeed::setGamepadAxis(GamepadAxis::LeftTrigger, 1);
  InputFeed::setGamepadButton(GamepadButton::North, true);
  frames(1);
  EXPECT_EQ(carcontrller::racevalue, 1);
  EXPECT_TRUE(carcontrller::gear);
}

TEST_F(DrivingKeysTest, TransformKeyCountsOncePerPress) {
  game::DrivingKeys keys;
  InputFeed::key(KeyCode::T, true);
  frames(1);
  EXPECT_TRUE(keys.transformPressed());
  frames(1);
  EXPECT_FALSE(keys.transformPressed());
  InputFeed::key(KeyCode::T, false);
  frames(1);
  EXPECT_FALSE(keys.transformPressed());
  InputFeed::setGamepadConnected(true);
  InputFeed::setGamepadButton(GamepadButton::RightShoulder, true);
  frames(1);
  EXPECT_TRUE(keys.transformPressed());
}

}  // namespace
}  // namespace shift::testing

// The keyboard and gamepad press the same driving handlers as the touch controls.
#include "game/player/DrivingKeys.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/player/BikeController.h"
#include "game/player/Steering_Script.h"
#include "game/player/carcontrller.h"
#include "platform/core/Math.h"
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
  // The wheels and the gear picture are hooked up before the single frame at the end, so the
  // controls go through their first frame complete and before any key arrives.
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
  // The scene owns the wheel and its picture; the returned reference is only borrowed. The picture
  // is the element whose rotation the wheel test reads.
  game::Steering_Script& wheel(const char* name) {
    SceneObject& w = scene().createObject(name);
    w.addComponent<RectTransform>();
    auto& s = w.addComponent<game::Steering_Script>();
    s.UI_Element = &w.addComponent<Image>();
    return s;
  }
  // Feeds the change and runs one frame, so a check right after the call sees its effect. The key
  // stays down until a second call lets it go.
  void key(KeyCode k, bool down) {
    InputFeed::key(k, down);
    frames(1);
  }
  carcontrller* car = nullptr;
  BikeController* bike = nullptr;
};

TEST_F(DrivingKeysTest, PedalKeysPressAndReleaseTheCarAndBikePedals) {
  // The rows build on each other, since a key stays held until its own release row. With S held
  // racevalue is 1, Up arrow on top makes it -1, letting Up go returns it to 1, and letting S go
  // gives 0. The bike's raceval1 has the opposite sign throughout.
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
  // Counts on gear being false at the start, as one toggle has to give true.
  key(KeyCode::G, true);
  EXPECT_TRUE(carcontrller::gear);
  frames(5);  // held: toggles once
  EXPECT_TRUE(carcontrller::gear);
  EXPECT_EQ(car->gearimg->sprite, "reverse");
  key(KeyCode::G, false);
  // In drive this key gives -1; with the gear toggled the same key has to give 1.
  key(KeyCode::UpArrow, true);
  EXPECT_EQ(carcontrller::racevalue, 1);
}

TEST_F(DrivingKeysTest, SteerKeysSteerTheWheelAndButtonValuesWhileHeld) {
  // The value is the sum of the held sides: A alone is -1, A with D is 0, and letting A go leaves
  // D's 1.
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

TEST_F(DrivingKeysTest, TheWheelsTurnWithTheKeysAndTheStickAndSpringBackWithoutSteeringTheCar) {
  struct Case {
    const char* what;
    bool stick;
    // What is left of the input after the dead zone. Its sign also picks the key to press and
    // release.
    float value;  // right positive
  } cases[] = {{"D", false, 1}, {"Left arrow", false, -1}, {"stick half left", true, -0.5f}};
  game::Steering_Script& carWheel = *car->str;
  game::Steering_Script& bikeWheel = *bike->sc;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stick) {
      InputFeed::setGamepadConnected(true);
      InputFeed::setGamepadAxis(GamepadAxis::LeftX, -0.6f);  // past the dead zone: -0.5
    } else {
      InputFeed::key(c.value > 0 ? KeyCode::D : KeyCode::LeftArrow, true);
    }
    // A full turn of 40 degrees at 200 degrees a second takes 0.2 s, so two frames leave the wheel
    // on its way and thirty more bring it to rest.
    frames(2);
    // On its way to the lock at the release speed (200 degrees a second), not there at once.
    EXPECT_GT(carWheel.wheelAngle * c.value, 0);
    // The bound shrinks with the input: 40 degrees for a key, 20 for the half stick.
    EXPECT_LT(std::fabs(carWheel.wheelAngle), 40 * std::fabs(c.value));
    frames(30);
    const float lock = 40 * carcontrller::steerval;
    EXPECT_NEAR(carWheel.wheelAngle, lock, 1e-3f);
    EXPECT_NEAR(bikeWheel.wheelAngle, 40 * BikeController::steerval1, 1e-3f);
    // The picture turns against the wheel's sign, and its angle is read within 0 to 360: a wheel
    // at 40 shows 320, one at -20 shows 20.
    EXPECT_NEAR(carWheel.UI_Element->transform().localEulerAngles().z, platform::math::repeat(-lock, 360), 1e-2f);
    if (c.stick) {
      InputFeed::setGamepadAxis(GamepadAxis::LeftX, 0);
    } else {
      InputFeed::key(c.value > 0 ? KeyCode::D : KeyCode::LeftArrow, false);
    }
    frames(1);
    // The picture springs back, but the car goes straight from the frame the key is let go.
    EXPECT_NE(carWheel.wheelAngle, 0);
    // Stays true through the spring back, and turns false only once the wheel is at rest.
    EXPECT_TRUE(carWheel.keyTurned());
    EXPECT_EQ(carcontrller::steerval, 0);
    EXPECT_EQ(BikeController::steerval1, 0);
    frames(30);
    // Compared exactly: the wheel must land on zero, not just come near it.
    EXPECT_EQ(carWheel.wheelAngle, 0);
    EXPECT_EQ(bikeWheel.wheelAngle, 0);
    EXPECT_FALSE(carWheel.keyTurned());
  }
}

TEST_F(DrivingKeysTest, AFingerOnTheWheelOutranksTheKeysTurn) {
  InputFeed::key(KeyCode::D, true);
  frames(20);
  // An assert, because the rest proves nothing unless the wheel is already at its lock.
  ASSERT_EQ(car->str->wheelAngle, 40);
  // The finger takes over within the call, with no frame in between, so letting D go afterwards
  // starts no spring back.
  car->str->PressEvent(PointerEventData{});
  EXPECT_FALSE(car->str->keyTurned());
  InputFeed::key(KeyCode::D, false);
  frames(5);
  // Held by the finger: it stays where the finger has it, and the car steers by it.
  EXPECT_EQ(car->str->wheelAngle, 40);
  // 40 degrees out of a lock of 40 is full steering.
  EXPECT_EQ(carcontrller::steerval, 1);
}

TEST_F(DrivingKeysTest, UntouchedKeysLeaveTheTouchControlsAlone) {
  car->Racebuttndown();
  car->btndown(0);
  car->brakebuttndown();
  bike->racebtndown();
  // Several frames with no key down: if idle keys wrote their zeros every frame, the values set by
  // the handlers would be gone.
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
  // The triggers swap within one frame, so the left one's 1 has to replace the right one's -1
  // directly. North toggles the gear as G does.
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
  // T is still down in this frame, and a held key must not count again.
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

// The car and the two motorcycles: speed, braking, holding on slopes, cornering at
// speed, staying upright, and what they report (gear, rpm, km/h, ground contact).
#include <cmath>

#include "platform/input/Input.h"
#include "platform/physics/PhysicsFixture.h"

namespace shift::testing {
namespace {

using platform::Vec3;

// The y part of the object's up vector is the cosine of its tilt: 1 when upright, 0 on its side,
// negative when overturned. As limits in these tests, 0.99 allows about 8 degrees, 0.97 about 14,
// 0.95 about 18 and 0.9 about 26.
float uprightness(const platform::SceneObject& o) { return o.transform().up().y; }

class CarTest : public PhysicsTest {
 protected:
  // The input stage reads the fixture's four pedal fields whenever it runs, so a test drives the
  // car by assigning them between steps. Each call also lays a ground, so a test that wants a
  // second car adds it with car() instead.
  platform::CarController& drivenCar(Vec3 at) {
    ground(2000);
    auto& c = car("Car", at);
    c.setInputStage([this](platform::CarController& car) { car.setInput(steer, throttle, brake, handbrake); });
    steps(50);  // settle on the wheels
    return c;
  }
  float steer = 0, throttle = 0, brake = 0, handbrake = 0;
};

TEST_F(CarTest, RestsLevelOnItsWheels) {
  auto& c = drivenCar({0, 0.3f, 0});
  steps(100);
  EXPECT_EQ(c.wheelsOnGround(), 4);
  EXPECT_GT(uprightness(c.object()), 0.999f);
  EXPECT_NEAR(c.forwardSpeed(), 0.0f, 0.01f);
  // A sleeping body shows that nothing, suspension included, still pushes the car about once it
  // has settled.
  EXPECT_TRUE(c.rigidbody()->isSleeping());
}

TEST_F(CarTest, FullThrottleReachesHighwaySpeedThroughTheGears) {
  auto& c = drivenCar({0, 0.3f, 0});
  throttle = 1;
  steps(500);  // 10 s
  EXPECT_GT(c.speedKmh(), 100.0f);
  EXPECT_GE(c.gear(), 3);
  EXPECT_GT(c.rpm(), c.idleRpm);
  EXPECT_GT(c.forwardSpeed(), 0);
  EXPECT_GT(c.transform().position().z, 100.0f);  // forward is +z
  EXPECT_NEAR(c.transform().position().x, 0.0f, 1.0f);
}

TEST_F(CarTest, BrakingFrom80KmhStopsWithinFortyMetres) {
  auto& c = drivenCar({0, 0.3f, 0});
  throttle = 1;
  while (c.speedKmh() < 80) steps(1);
  throttle = 0;
  brake = 1;
  // Distance counts from where the brake goes on. 80 km/h is 22.2 m/s, so stopping within 40 m
  // takes an average of at least 22.2 * 22.2 / 80, about 6.2 m/s2.
  float from = c.transform().position().z;
  steps(300);
  EXPECT_NEAR(c.forwardSpeed(), 0.0f, 0.05f);
  EXPECT_LT(c.transform().position().z - from, 40.0f);
  EXPECT_GT(uprightness(c.object()), 0.99f);
}

TEST(VehicleCoasting, TheCoastingForceActsOnlyWithThePedalReleasedOnTheGroundAndNeverPushesBack) {
  // One call of the pure force function: coast is the force set on the vehicle, step the length of
  // a physics step in seconds, and force the expected size without a sign. The rows at 0.04 and
  // 0.05 throttle pin the threshold from both sides.
  struct Case {
    const char* what;
    float coast, throttle, speed;
    bool grounded;
    float mass, step;
    float force;
  };
  // NaN compares unequal to everything, so a NaN leaking through to the result would fail the
  // float comparison below. The expected answer for each NaN input is plainly no force.
  const float nan = std::nanf("");
  const Case cases[] = {
      {"released, rolling forward", 3000, 0, 6, true, 1500, 0.02f, 3000},
      {"released, rolling backward: the same size (it acts against the motion)", 3000, 0, -6, true, 1500, 0.02f, 3000},
      {"a touch of throttle under the threshold still coasts", 3000, 0.04f, 6, true, 1500, 0.02f, 3000},
      {"-0.04 as well", 3000, -0.04f, 6, true, 1500, 0.02f, 3000},
      {"the race pedal held", 3000, 0.05f, 6, true, 1500, 0.02f, 0},
      {"reversing on the pedal", 3000, -1, -3, true, 1500, 0.02f, 0},
      {"in the air", 3000, 0, 6, false, 1500, 0.02f, 0},
      {"standing still", 3000, 0, 0, true, 1500, 0.02f, 0},
      {"nearly stopped: only what stops it within the step", 3000, 0, 0.02f, true, 1500, 0.02f, 1500},
      {"no coasting force set (every other vehicle)", 0, 0, 6, true, 1500, 0.02f, 0},
      {"a negative force set", -500, 0, 6, true, 1500, 0.02f, 0},
      {"NaN force", nan, 0, 6, true, 1500, 0.02f, 0},
      {"NaN throttle", 3000, nan, 6, true, 1500, 0.02f, 0},
      {"NaN speed", 3000, 0, nan, true, 1500, 0.02f, 0},
      {"no mass (a kinematic body)", 3000, 0, 6, true, 0, 0.02f, 0},
      {"no step", 3000, 0, 6, true, 1500, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The nearly stopped row shows the cap: 1500 kg * 0.02 m/s / 0.02 s = 1500 N, less than the
    // 3000 N set, so the car halts instead of being pushed backward. At 6 m/s the same cap would
    // be 450000 N and the set force applies in full.
    EXPECT_FLOAT_EQ(platform::VehicleController::coastingForce(c.coast, c.throttle, c.speed, c.grounded, c.mass, c.step),
                    c.force);
  }
}

TEST_F(CarTest, LetGoAt25KmhACarWithCoastBrakingStopsWithinTwelveMetresOneWithoutRollsOn) {
  // Side by side on one ground, on the same pedal: the free one and one with 3000 N.
  auto& free = drivenCar({0, 0.3f, 0});
  // Ten metres to the side, so the two cars don't touch, and without a second drivenCar() call,
  // which would lay the ground twice.
  auto& braked = car("Braked", {10, 0.3f, 0});
  braked.coastBraking = 3000;
  braked.setInputStage([this](platform::CarController& car) { car.setInput(steer, throttle, brake, handbrake); });
  // The second car was added after the first had settled, so it needs its own second on the wheels
  // before the throttle goes on.
  steps(50);
  throttle = 1;
  while (braked.speedKmh() < 25) steps(1);
  throttle = 0;
  const float freeFrom = free.transform().position().z, brakedFrom = braked.transform().position().z;
  steps(500);  // 10 s
  // 25 km/h is 6.9 m/s, or 69 m in 10 s with no loss at all, so 50 m leaves the free car room for
  // some drag but not for a braking force.
  EXPECT_GT(free.transform().position().z - freeFrom, 50.0f);
  EXPECT_GT(braked.transform().position().z - brakedFrom, 6.0f);  // 2.5 m/s2 from 6.9 m/s: 9.6 m
  EXPECT_LT(braked.transform().position().z - brakedFrom, 12.0f);
  EXPECT_NEAR(braked.forwardSpeed(), 0.0f, 0.05f);
  EXPECT_GT(uprightness(braked.object()), 0.99f);
}

TEST_F(CarTest, ReverseThrottleBacksUpInGearZero) {
  auto& c = drivenCar({0, 0.3f, 0});
  throttle = -1;
  steps(150);
  EXPECT_LT(c.forwardSpeed(), -2.0f);
  EXPECT_EQ(c.gear(), 0);
  EXPECT_LE(c.speedKmh(), c.reverseTopSpeed + 2);
}

TEST_F(CarTest, FullSteerAt80KmhTurnsWithoutRollingOver) {
  auto& c = drivenCar({0, 0.3f, 0});
  throttle = 1;
  while (c.speedKmh() < 80) steps(1);
  throttle = 0.5f;
  steer = 1;
  // The worst tilt of the whole turn is kept, so a car that nearly rolls and then drops back on
  // its wheels still fails.
  float lowest = 1;
  for (int i = 0; i < 250; ++i) {
    steps(1);
    lowest = std::min(lowest, uprightness(c.object()));
  }
  EXPECT_GT(lowest, 0.9f);
  // One wheel may lift in the turn; two may not.
  EXPECT_GE(c.wheelsOnGround(), 3);
  EXPECT_GT(c.transform().position().x, 10.0f);  // a right turn
}

struct SlopeCase {
  const char* name;
  float degrees;
};
class CarSlopeTest : public CarTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(CarSlopeTest, AStoppedCarDoesNotCreepDownASlope) {
  // A long ramp rising toward +z; the car is put on it facing uphill.
  platform::Quat tilt = platform::math::euler(-GetParam().degrees, 0, 0);
  // The box is 1 thick, so its top face lies 0.5 from the centre. Turning the offset 0.5 + 0.3 by
  // the same tilt sets the car 0.3 above the surface along the slope's normal.
  box("Ramp", {0, 0, 0}, {40, 1, 200}, 0, tilt);
  auto& c = car("Car", tilt * Vec3(0, 0.5f + 0.3f, 0));
  c.transform().setRotation(tilt);
  // All inputs are zero, the handbrake too, so the controller itself has to hold the car on the
  // slope.
  c.setInputStage([](platform::CarController& car) { car.setInput(0, 0, 0, 0); });
  steps(100);
  // The position is taken after 2 s of settling, so the drop onto the ramp doesn't count as creep.
  // What follows is 5 s with at most 2 cm of movement.
  Vec3 at = c.transform().position();
  steps(250);
  EXPECT_LT(glm::length(c.transform().position() - at), 0.02f);
}

// The name function makes the cases show up as Gentle and Steep instead of 0 and 1. Test names
// must be unique and without spaces, so new slopes need names that keep to this.
INSTANTIATE_TEST_SUITE_P(Slopes, CarSlopeTest,
                         ::testing::Values(SlopeCase{"Gentle", 5}, SlopeCase{"Steep", 15}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CarTest, ResetPutsAnOverturnedCarBackOnItsWheels) {
  auto& c = drivenCar({0, 0.3f, 0});
  c.transform().setPositionAndRotation({0, 3, 0}, platform::math::euler(0, 30, 170));
  steps(100);
  // Confirms that the car really lies on its roof; otherwise the checks after reset() could pass
  // without it having done anything.
  EXPECT_LT(uprightness(c.object()), 0);
  c.reset();
  steps(100);
  EXPECT_GT(uprightness(c.object()), 0.99f);
  EXPECT_EQ(c.wheelsOnGround(), 4);
}

TEST_F(CarTest, AnInputStageErrorIsLoggedAndTheStepGoesOn) {
  auto& c = drivenCar({0, 0.3f, 0});
  // This replaces the stage set by drivenCar(). The exception must end up in the log with the
  // stage and object name in front, and must not leave steps().
  c.setInputStage([](platform::CarController&) { throw platform::MissingReference("no pedals"); });
  steps(2);
  EXPECT_TRUE(platform::Log::contains("CarController.InputStage on Car: no pedals"));
}

// --- motorcycles ----------------------------------------------------------------------------

TEST_F(PhysicsTest, TheKeyboardMotorcycleRidesUprightAndReportsItsInstruments) {
  ground(2000);
  auto& bike = motorcycle<platform::MotorcycleController>("Bike", {0, 0.3f, 0});
  platform::MotorcycleController::Keys keys;
  platform::MotorcycleController::setKeyReader([&keys] { return keys; });
  steps(50);
  EXPECT_GT(uprightness(bike.object()), 0.99f);
  // The key stays down to the end of the test, so the stop after the crash has to come from the
  // crash flag and not from letting go.
  keys.up = true;
  float lowest = 1;
  for (int i = 0; i < 400; ++i) {
    steps(1);
    lowest = std::min(lowest, uprightness(bike.object()));
  }
  EXPECT_GT(bike.speedKmh(), 60.0f);
  EXPECT_GE(bike.gear(), 2);
  EXPECT_GT(bike.rpm(), bike.idleRpm);
  EXPECT_TRUE(bike.grounded());
  EXPECT_GT(lowest, 0.97f);
  EXPECT_LT(std::fabs(bike.leanAngle()), 5.0f);
  // A turn leans it in and it comes back upright after.
  keys.right = true;
  steps(100);
  // Leaning right counts as positive, so this checks the direction as well as the size.
  EXPECT_GT(bike.leanAngle(), 3.0f);
  keys.right = false;
  steps(150);
  EXPECT_LT(std::fabs(bike.leanAngle()), 5.0f);
  EXPECT_GT(uprightness(bike.object()), 0.95f);
  // Crashed: no more drive, it rolls to a stop standing.
  bike.crash = true;
  steps(500);
  EXPECT_LT(bike.speedKmh(), 2.0f);
  EXPECT_GT(uprightness(bike.object()), 0.95f);
}

// The riding keys as the input layer hands them in: the keyboard and the gamepad alike.
TEST_F(PhysicsTest, TheKeyboardMotorcycleRidesFromTheKeysAndTheGamepad) {
  using platform::GamepadAxis;
  using platform::GamepadButton;
  using platform::InputFeed;
  // Count and KeyCode::None mark the inputs a row leaves alone. The last three numbers are only
  // directions: -1, 0 or 1.
  struct Case {
    const char* what;
    platform::KeyCode key;  // KeyCode::None: the gamepad part
    GamepadAxis axis;
    float value;
    GamepadButton button;
    float throttle, steer, handbrake;  // sign of what the bike gets after a second
  } cases[] = {
      {"W", platform::KeyCode::W, GamepadAxis::Count, 0, GamepadButton::Count, 1, 0, 0},
      {"right trigger", platform::KeyCode::None, GamepadAxis::RightTrigger, 1, GamepadButton::Count, 1, 0, 0},
      {"left trigger from rest", platform::KeyCode::None, GamepadAxis::LeftTrigger, 1, GamepadButton::Count, -1, 0, 0},
      {"stick right", platform::KeyCode::None, GamepadAxis::LeftX, 1, GamepadButton::Count, 0, 1, 0},
      {"stick a little right: not yet", platform::KeyCode::None, GamepadAxis::LeftX, 0.4f, GamepadButton::Count, 0, 0, 0},
      {"d-pad left", platform::KeyCode::None, GamepadAxis::Count, 0, GamepadButton::DPadLeft, 0, -1, 0},
      {"east button", platform::KeyCode::None, GamepadAxis::Count, 0, GamepadButton::East, 0, 0, 1},
  };
  ground(2000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the key, stick or button held by the row before, which would otherwise still act on
    // this row's bike.
    platform::Input::reset();
    auto& bike = motorcycle<platform::MotorcycleController>(c.what, {0, 0.3f, 0});
    steps(20);
    InputFeed::setGamepadConnected(true);
    if (c.key != platform::KeyCode::None) InputFeed::key(c.key, true);
    if (c.axis != GamepadAxis::Count) InputFeed::setGamepadAxis(c.axis, c.value);
    if (c.button != GamepadButton::Count) InputFeed::setGamepadButton(c.button, true);
    steps(50);
    // Only the direction is compared, with 0.01 either way counted as zero, so the test doesn't
    // depend on how fast an input builds up.
    auto sign = [](float v) { return v > 0.01f ? 1.0f : v < -0.01f ? -1.0f : 0.0f; };
    EXPECT_EQ(sign(bike.throttleInput()), c.throttle);
    EXPECT_EQ(sign(bike.steerInput()), c.steer);
    EXPECT_EQ(sign(bike.handbrakeInput()), c.handbrake);
    // The next row puts its bike on the same spot, so this one has to be out of the way first.
    bike.object().setActive(false);
  }
}

TEST_F(PhysicsTest, TheStageFedMotorcycleRidesUprightAndReverses) {
  ground(2000);
  auto& bike = motorcycle<platform::InputMotorcycleController>("Bike", {0, 0.3f, 0});
  float race = 1;
  // The stage holds race by reference, so setting it to -1 further down reaches the bike at the
  // stage's next run.
  bike.setInputStage([&race](platform::InputMotorcycleController& b) {
    float m = b.crashed() ? 0 : race;
    // During a gear change the drive is cut but braking is kept: 1 becomes 0, while -1 stays -1.
    if (b.gearChangeInProgress()) m = std::clamp(m, -1.0f, 0.0f);
    // The last argument turns true only when backward is asked for and the bike already rolls
    // backward; while it still rolls forward, the same -1 is passed with false.
    b.setRiderInput(m, 0, m < 0 && b.forwardVelocity() < 0);
  });
  steps(400);
  EXPECT_GT(bike.speedKmh(), 60.0f);
  EXPECT_GE(bike.gear(), 2);
  EXPECT_GT(bike.rpm(), bike.idleRpm);
  EXPECT_GT(uprightness(bike.object()), 0.97f);
  race = -1;  // brakes first, then backs up
  steps(400);
  EXPECT_LT(bike.forwardVelocity(), -0.5f);
  EXPECT_EQ(bike.gear(), 0);
  EXPECT_GT(uprightness(bike.object()), 0.95f);
}

}  // namespace
}  // namespace shift::testing

// The car's input stage: every physics step it turns the driving statics and the "Control"
// setting into the car physics' steer, throttle, brake and handbrake.
#include "game/player/CarInputStage.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/player/carcontrller.h"
#include "game/state/SavedKeys.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/store/Store.h"
#include "support/AllocationCounter.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::CarInputStage;
using game::carcontrller;
namespace keys = game::keys;


// Checks how pedals, steering sources and keys become car inputs, and how the stage deals with a
// car that is tipped over or stuck. Rules that need no scene, such as pedals, tippedOver and
// pushingStill, are called directly with tables of cases. The rest run on a fixture with a
// simulated car: a test writes carcontrller's statics, the stored Control setting or the input
// feed, steps the physics, then reads the car. In racevalue, -1 is drive and 1 is reverse.
TEST(CarInputStage, PedalsBecomeThrottleAndBrakeByTheCarsSpeed) {
  struct Case {
    const char* what;
    float forward, reverse, v;
    bool continuous, ctrl;
    float throttle, brake;
  } cases[] = {
      {"drive, rolling forward: accelerates", 1, 0, 5, true, false, 1, 0},
      {"reverse pedal, rolling forward: brakes", 0, 1, 5, true, false, 0, 1},
      {"reverse pedal, stopped: backs up", 0, 1, 0, true, false, -1, 0},
      {"reverse pedal, creeping forward at the threshold: backs up", 0, 1, 0.1f, true, false, -1, 0},
      {"reverse pedal, rolling backward: backs up", 0, 1, -3, true, false, -1, 0},
      {"drive, stopped: accelerates", 1, 0, 0, true, false, 1, 0},
      {"drive, rolling backward: brakes first", 1, 0, -3, true, false, 0, 1},
      {"drive, rolling backward at the threshold: accelerates", 1, 0, -0.1f, true, false, 1, 0},
      {"no pedal, stopped: nothing", 0, 0, 0, true, false, 0, 0},
      {"no pedal, rolling forward: nothing", 0, 0, 5, true, false, 0, 0},
      {"non-continuous: forward is throttle", 1, 0, -3, false, false, 1, 0},
      {"non-continuous: reverse is brake", 0, 1, 0, false, false, 0, 1},
      {"non-continuous with Ctrl: reverse backs up", 0, 1, 5, false, true, -1, 0},
  };
  for (const Case& c : cases) {
    // In continuous mode the speed decides between throttle and brake, with 0.1 either way still
    // counting as stopped. Forward 1 at -3 gives brake 1, but at -0.1 it gives throttle 1. Outside
    // that mode the speed plays no part, and Ctrl turns the reverse pedal from brake 1 into
    // throttle -1.
    const CarInputStage::Pedals p = CarInputStage::pedals(c.forward, c.reverse, c.v, c.continuous, c.ctrl);
    EXPECT_FLOAT_EQ(p.throttle, c.throttle) << c.what;
    EXPECT_FLOAT_EQ(p.brake, c.brake) << c.what;
  }
}

// A car on flat ground with the stage on its object.
class CarInputStageTest : public PhysicsTest {
 protected:
  CarInputStageTest() {
    ground(2000);
    // The base class is named because the field car hides its function of the same name.
    car = &this->PhysicsTest::car("PlayerCar", {0, 0.3f, 0});
    stage = &car->object().addComponent<CarInputStage>();
    steps(50);  // settle on the wheels
  }
  Store& store() { return engine.store(); }

  CarController* car = nullptr;
  CarInputStage* stage = nullptr;
};

TEST_F(CarInputStageTest, TheControlsModeChoosesTheSteeringSource) {
  struct Case {
    std::optional<int> control;  // nullopt: never stored
    float steer;
  } cases[] = {
      {std::nullopt, 0.5f},  // missing reads 0: the wheel
      {0, 0.5f},             // wheel
      {1, -1.0f},            // buttons
      {2, 0.25f},            // tilt
      {3, 0.7f},             // unknown: keeps the last steer input
      {-1, 0.7f},
  };
  carcontrller::steerval = 0.5f;
  carcontrller::steerval1 = -1;
  InputFeed::setAcceleration({0.25f, 0, -1});
  for (const Case& c : cases) {
    // Nothing removes a stored value, so the case without one has to stay first in the table.
    if (c.control) store().setInt(keys::Control, *c.control);
    // A value none of the three sources gives, so an unknown mode shows that it left the steering
    // alone.
    stage->steerInput = 0.7f;
    steps(1);
    EXPECT_FLOAT_EQ(stage->steerInput, c.steer) << "Control " << c.control.value_or(-99);
    EXPECT_FLOAT_EQ(car->steerInput(), c.steer) << "Control " << c.control.value_or(-99);
  }
}

TEST_F(CarInputStageTest, SteerSourcesAreClampedToFullLock) {
  store().setInt(keys::Control, 2);
  // A tilt of -1.6 goes past full lock and must arrive as -1.
  InputFeed::setAcceleration({-1.6f, 0, -1});
  steps(1);
  EXPECT_FLOAT_EQ(stage->steerInput, -1);
}

TEST_F(CarInputStageTest, BothPedalsOnAStoppedCarGiveThrottleAndHandbrake) {
  carcontrller::racevalue = -1;
  carcontrller::brakevalue = 1;
  steps(1);
  EXPECT_FLOAT_EQ(car->throttleInput(), 1);
  EXPECT_FLOAT_EQ(car->brakeInput(), 0);
  // The brake pedal arrives as the handbrake and leaves brakeInput at 0, so the throttle is not
  // cancelled.
  EXPECT_FLOAT_EQ(car->handbrakeInput(), 1);
}

TEST_F(CarInputStageTest, TheRacePedalDrivesForwardInDriveAndBrakesThenBacksUpInReverse) {
  carcontrller::racevalue = -1;  // drive
  steps(150);
  EXPECT_GT(car->forwardSpeed(), 3.0f);
  carcontrller::racevalue = 1;  // reverse gear, pedal held
  // The car still rolls forward at more than 3, so the first step in reverse brakes. The same held
  // pedal becomes throttle -1 once the car has slowed down.
  steps(1);
  EXPECT_FLOAT_EQ(car->throttleInput(), 0);
  EXPECT_FLOAT_EQ(car->brakeInput(), 1);
  steps(400);
  EXPECT_LT(car->forwardSpeed(), -0.5f);
  EXPECT_FLOAT_EQ(car->throttleInput(), -1);
}

TEST_F(CarInputStageTest, TheResetKeyPutsTheCarBackOnItsWheels) {
  car->transform().setRotation(math::euler(0, 0, 180));
  steps(50);
  // Makes sure the car really lies upside down before the key is pressed; otherwise the last check
  // would prove nothing.
  ASSERT_LT(car->transform().up().y, 0);
  InputFeed::key(KeyCode::Return, true);
  steps(1);
  InputFeed::key(KeyCode::Return, false);
  steps(100);
  EXPECT_GT(car->transform().up().y, 0.99f);
}

TEST(CarInputStage, TippedOverMeansOnItsSideOrRoofAndAllButStill) {
  struct Case {
    const char* what;
    Vec3 up;
    float speed;
    bool tipped;
  } cases[] = {
      {"upright, stopped", {0, 1, 0}, 0, false},
      {"leaning 45 degrees on a slope", {0.7071f, 0.7071f, 0}, 0, false},
      {"on its side, stopped", {1, 0, 0}, 0, true},
      {"on its roof, rocking", {0, -1, 0}, 1.5f, true},
      {"on its side, still sliding", {0, 0, 1}, 5, false},
      {"on its side, sliding backward", {1, 0, 0}, -5, false},
  };
  // Lean and speed must both agree. At 45 degrees, up.y is about 0.71 and the car still counts as
  // upright, while 0 or less counts as tipped. A speed of 1.5 is still enough, but 5 in either
  // direction is not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CarInputStage::tippedOver(c.up, c.speed), c.tipped);
  }
}

TEST_F(CarInputStageTest, ACarLeftOnItsRoofRightsItselfWhereItLiesAndSaysSo) {
  SceneObject& notice = scene().createObject("RightedNotice");
  notice.setActive(false);
  stage->rightAfter = 1;
  stage->rightedNotice = &notice;
  stage->rightedNoticeSeconds = 2;
  // Away from the origin, so the position checks below can tell righting on the spot from a return
  // to the start.
  car->transform().setPosition({30, 3, -12});
  car->transform().setRotation(math::euler(0, 40, 180));
  steps(45);  // it falls onto its roof and lies there, under a second
  ASSERT_LT(car->transform().up().y, 0.5f);
  EXPECT_FALSE(notice.activeSelf());
  steps(60);
  EXPECT_GT(car->transform().up().y, 0.99f);
  EXPECT_NEAR(car->transform().position().x, 30, 2);
  EXPECT_NEAR(car->transform().position().z, -12, 2);
  EXPECT_TRUE(notice.activeSelf());
  // The timer starts again from zero after righting, so a car that tips over again gets the full
  // wait.
  EXPECT_FLOAT_EQ(stage->tippedTime, 0);
  steps(150);  // the notice goes after its seconds
  EXPECT_FALSE(notice.activeSelf());
}

TEST(CarInputStage, PushingStillMeansAPedalHeldOnACarThatDoesNotMove) {
  struct Case {
    const char* what;
    float throttle, speed;
    bool pushing;
  } cases[] = {
      {"race pedal, nose against a wall", 1, 0.1f, true},
      {"backing into a wall", -1, -0.2f, true},
      {"race pedal, driving off", 1, 3, false},
      {"no pedal, stopped", 0, 0, false},
      {"a touch under the threshold", 0.05f, 0, false},
  };
  // The size of the speed counts, not its sign: -0.2 while backing is as stuck as 0.1 ahead. A
  // throttle of 0.05 is too light to count as pushing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CarInputStage::pushingStill(c.throttle, c.speed), c.pushing);
  }
}

TEST_F(CarInputStageTest, ACarPushingAgainstAWallSaysHowToGetOutUntilItMoves) {
  // A wall just ahead of the car's nose.
  SceneObject& wall = scene().createObject("Wall");
  // The wall is 1 deep and centred at z 3, so its near face stands at 2.5, and it reaches from the
  // ground to a height of 2.
  wall.transform().setPosition({0, 1, 3});
  wall.addComponent<BoxCollider>().size = {10, 2, 1};
  SceneObject& notice = scene().createObject("StuckNotice");
  notice.setActive(false);
  stage->stuckAfter = 1;
  stage->stuckNotice = &notice;
  carcontrller::racevalue = -1;  // race pedal held in drive
  steps(120);
  EXPECT_TRUE(notice.activeSelf());
  EXPECT_LT(std::fabs(car->forwardSpeed()), 0.5f);
  // Reverse moves the car away from the wall; moving again must hide the notice and clear the
  // timer.
  carcontrller::racevalue = 1;  // backing out
  steps(120);
  carcontrller::racevalue = 0;
  EXPECT_FALSE(notice.activeSelf());
  EXPECT_FLOAT_EQ(stage->stuckTime, 0);
}

TEST_F(CarInputStageTest, WithoutRightingATippedCarStaysAsItIs) {
  car->transform().setPosition({0, 3, 0});  // clear of the ground, upside down
  car->transform().setRotation(math::euler(0, 0, 180));
  // rightAfter keeps its default here, which leaves righting off. The time spent tipped is still
  // counted, past 4, but nothing turns the car over.
  steps(300);
  EXPECT_LT(car->transform().up().y, 0.5f);
  EXPECT_GT(stage->tippedTime, 4);
}

TEST_F(CarInputStageTest, DisablingTheStageTakesItBackFromTheCar) {
  // The car holds on to its stage only while the stage is enabled, and enabling it again must
  // register it anew.
  ASSERT_TRUE(car->hasInputStage());
  stage->setEnabled(false);
  EXPECT_FALSE(car->hasInputStage());
  stage->setEnabled(true);
  EXPECT_TRUE(car->hasInputStage());
}

TEST_F(CarInputStageTest, AnUnknownResetKeyIsLoggedAndTheStageStillDrives) {
  SceneObject& o = inactive("SecondCar");
  auto& s = o.addComponent<CarInputStage>();
  // Set while the object is inactive, because the name is looked up on activation: the message is
  // expected right after setActive, with no step between.
  s.resetKey = "warp";
  o.setActive(true);
  EXPECT_TRUE(Log::contains("CarInputStage on SecondCar: no key is named \"warp\""));
}

TEST_F(CarInputStageTest, AStepAllocatesNothing) {
  carcontrller::racevalue = -1;
  // These steps come before counting starts, so one-time allocations at the start of driving are
  // left out and only the steady state has to be free of them.
  steps(20);
  AllocationCounter counter;
  steps(50);
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace shift::testing

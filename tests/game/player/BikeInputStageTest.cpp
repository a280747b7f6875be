// The motorcycle's input stage: rider values from the bike statics every physics step.
#include "game/player/BikeInputStage.h"

#include <gtest/gtest.h>

#include "game/player/BikeController.h"
#include "game/state/SavedKeys.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/store/Store.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::BikeController;

// Drives a simulated motorcycle through the static throttle and steering values and checks what
// its input stage hands on after each physics step. The fixture puts the stage on the bike's own
// object and runs 50 steps before a test starts. Tests write BikeController's statics, step, then
// read the rider inputs, so a new value shows only after the next step.
class BikeInputStageTest : public PhysicsTest {
 protected:
  BikeInputStageTest() {
    ground(2000);
    bike = &motorcycle<InputMotorcycleController>("Bike", {0, 0.3f, 0});
    stage = &bike->object().addComponent<game::BikeInputStage>();
    steps(50);
  }
  InputMotorcycleController* bike = nullptr;
  game::BikeInputStage* stage = nullptr;
};

TEST_F(BikeInputStageTest, HandsTheRaceButtonsAndTheWheelToTheRider) {
  struct Case {
    int raceval1;
    float steer;
    float motor;
  } cases[] = {{1, 0.5f, 1}, {0, -0.25f, 0}, {-1, 0, -1}};
  for (const Case& c : cases) {
    BikeController::raceval1 = c.raceval1;
    BikeController::steerval1 = c.steer;
    steps(1);
    EXPECT_FLOAT_EQ(bike->motorInput, c.motor);
    EXPECT_FLOAT_EQ(bike->steerInputValue, c.steer);
  }
}

TEST_F(BikeInputStageTest, ACrashedBikeGetsNoMotorNoSteerAndNoReversing) {
  BikeController::raceval1 = -1;
  BikeController::steerval1 = 1;
  // Both statics ask for full input, so the zeros below can come only from the crash flag.
  bike->crash = true;
  steps(1);
  EXPECT_FLOAT_EQ(bike->motorInput, 0);
  EXPECT_FLOAT_EQ(bike->steerInputValue, 0);
  EXPECT_FALSE(bike->reversing);
}

TEST_F(BikeInputStageTest, RidesForwardThenReversesOnlyWhenMovingBackward) {
  BikeController::raceval1 = 1;
  steps(200);
  EXPECT_GT(bike->forwardVelocity(), 3.0f);
  BikeController::raceval1 = -1;
  steps(1);
  EXPECT_FALSE(bike->reversing);  // still rolling forward: the reverse button brakes
  steps(500);
  // Braking comes first and backing up after it, under the same held button; reversing turns true
  // only once the velocity is negative.
  EXPECT_LT(bike->forwardVelocity(), 0.0f);
  EXPECT_TRUE(bike->reversing);
}

TEST_F(BikeInputStageTest, AGearChangeCutsTheForwardDrive) {
  BikeController::raceval1 = 1;
  int shiftingSteps = 0;
  for (int i = 0; i < 400; ++i) {
    // The stage runs before the step and sees the shift state the last step left.
    const bool shifting = bike->gearChangeInProgress();
    steps(1);
    if (!shifting) continue;
    ++shiftingSteps;
    EXPECT_FLOAT_EQ(bike->motorInput, 0) << "step " << i;
  }
  // Without this count the test would pass even if no gear change ever happened, as the loop skips
  // each step outside one.
  EXPECT_GT(shiftingSteps, 0);
  EXPECT_GE(bike->gear(), 2);
}

TEST_F(BikeInputStageTest, TheControlsSettingDoesNotApplyToTheBike) {
  // The same setting moves a car's steering from the wheel to the buttons; here the wheel value
  // 0.75 must still arrive.
  engine.store().setInt(game::keys::Control, 1);
  BikeController::steerval1 = 0.75f;
  steps(1);
  EXPECT_FLOAT_EQ(bike->steerInputValue, 0.75f);
}

}  // namespace
}  // namespace shift::testing

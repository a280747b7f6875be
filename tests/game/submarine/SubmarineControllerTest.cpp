// The submarine's movement: the per-frame smoothing of the buttons, the pitch limit, the roll-free
// turn of each physics step, the thrust and wake from the throttle, the propeller's wrap, the
// flooded hull's sluggish rates and the two torpedo pickups.
#include "game/submarine/SubmarineController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SubmarineRig.h"
#include "game/state/SavedKeys.h"
#include "platform/core/Log.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Feeds buttons and throttle to the controller and reads the results. Held buttons are smoothed
// into turning rates each frame, the pitch limit may block one direction, and the physics step
// then turns the hull by those rates; the throttle axis sets thrust, wake and propeller. The
// fixture only builds the rig, so each test calls start() itself once its extra parts are in
// place. Some tests call Update() or WakeEffect() directly to see a single step without physics.
class SubmarineControllerTest : public SubmarineRigTest {
 protected:
  SubmarineControllerTest() { build(); }
  VirtualAxis* throttle = nullptr;
  void setThrottle(float t) {
    // Registered on first use and then kept, so later calls change the same axis the controller
    // reads.
    if (!throttle) throttle = &Input::registerVirtualAxis("Throttle");
    throttle->update(t);
  }
};

TEST_F(SubmarineControllerTest, AHeldTurnButtonEasesInByTheSmoothingWeightEveryFrame) {
  struct Case {
    float speed;
    int frames;
    float share;  // of the full yaw rate
  };
  // After n frames at weight w the share is 1 - (1 - w)^n: for 0.1 and 10 frames about 0.65, or 26
  // of the full 40. A weight of 3 counts as 1, so the rate does not overshoot, and 0 never moves
  // it.
  const Case cases[] = {{0.1f, 10, 1 - std::pow(0.9f, 10)}, {1, 1, 1}, {3, 1, 1}, {0, 10, 0}};
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    controller->h = 0;
    controller->steeringControlsSpeed = c.speed;
    controller->BeginInputHorizontal(1);
    frames(c.frames);
    EXPECT_NEAR(controller->currentTurningStrengths.y, 40 * c.share, 1e-3f);
    controller->EndInputHorizontal();
  }
}

TEST_F(SubmarineControllerTest, BeyondThePitchLimitOnlyTurningBackTowardTheLevelPasses) {
  struct Case {
    const char* what;
    float noseDown;  // degrees below the horizontal (negative: up)
    int input;       // pitch button: + dives
    float rate;      // expected pitch rate
  };
  // Positive pitch is nose down. The limit of 30 is inclusive, and past it only the direction
  // leading further away is cut to 0; the way back keeps its full 60.
  const Case cases[] = {
      {"level, diving", 0, 1, 60},
      {"exactly at the limit, diving further", 30, 1, 60},
      {"past the limit nose down, diving further", 31, 1, 0},
      {"past the limit nose down, climbing back", 31, -1, -60},
      {"past the limit nose up, climbing further", -31, -1, 0},
      {"past the limit nose up, diving back", -31, 1, 60},
  };
  start();
  body->isKinematic = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    controller->BeginInputVertical(c.input);
    controller->BeginInputHorizontal(1);
    sub->transform().setRotation(math::euler(c.noseDown, 0, 0));
    // Called directly, so no physics step turns the hull away from the angle just set.
    controller->Update();
    EXPECT_NEAR(controller->currentTurningStrengths.x, c.rate, 1e-3f);
    EXPECT_NEAR(controller->currentTurningStrengths.y, 40, 1e-3f) << "yaw is never limited";
    EXPECT_EQ(controller->currentTurningStrengths.z, 0);
  }
}

TEST_F(SubmarineControllerTest, APhysicsStepTurnsByTheRatesAndNeverRolls) {
  start();
  controller->BeginInputVertical(1);
  controller->BeginInputHorizontal(1);
  frames(30);
  const Vec3 f = sub->transform().forward();
  EXPECT_GT(f.x, 0.05f) << "turned right";
  EXPECT_LT(f.y, -0.05f) << "nose down";
  // No roll: the right axis stays level.
  EXPECT_NEAR(sub->transform().right().y, 0, 1e-3f);
}

TEST_F(SubmarineControllerTest, TheThrottleDrivesThrustWakeAndPropellerBothWays) {
  struct Case {
    float throttle;
  };
  start();
  for (const Case c : {Case{1}, Case{-0.5f}, Case{0}}) {
    SCOPED_TRACE(c.throttle);
    setThrottle(c.throttle);
    frames(1);
    EXPECT_NEAR(controller->thrust, 100 * c.throttle, 1e-4f);
    // At -0.5 the rate would be -25 and is held at 0, while the start speed follows the throttle
    // down to -2.
    EXPECT_NEAR(wake->rateOverTime, std::max(0.0f, 50 * c.throttle), 1e-4f) << "a system emits no negative rate";
    EXPECT_NEAR(wake->startSpeed, 4 * c.throttle, 1e-4f);
  }
  setThrottle(1);
  body->setVelocity(Vec3(0));
  frames(30);
  EXPECT_GT(body->velocity().z, 1) << "full throttle pushes forward";
  setThrottle(-1);
  // Clears the forward speed from the run above, so the reverse throttle is measured from rest.
  body->setVelocity(Vec3(0));
  frames(30);
  EXPECT_LT(body->velocity().z, -1) << "reverse throttle pushes back";
}

TEST_F(SubmarineControllerTest, ThePropellerWrapsPastPlusOrMinus360AndLosesItsTilt) {
  struct Case {
    float from, throttle, to;
  };
  // 600 degrees per second at full throttle over 1/60 s is 10 degrees a frame.
  const Case cases[] = {{359, 0.5f, 4}, {3, -0.5f, 358}, {100, 1, 110}, {350, 1, 0}};
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    setThrottle(c.throttle);
    // The tilts of 12 and 7 are there to be lost: only the spin angle should survive the step.
    propeller->transform().setLocalEulerAngles({12, c.from, 7});
    controller->WakeEffect();
    const Vec3 e = propeller->transform().localEulerAngles();
    // Adding 360 first brings a negative angle into range: 3 - 5 = -2 reads as 358, just as 359 +
    // 5 = 364 reads as 4.
    EXPECT_NEAR(std::fmod(e.y + 360, 360), c.to, 1e-2f);
    // The half degree shift keeps an angle just under 360 from failing: 359.9999 comes out as
    // -0.0001 and not as almost 360.
    EXPECT_NEAR(std::fmod(e.x + 360.5f, 360) - 0.5f, 0, 1e-3f);
    EXPECT_NEAR(std::fmod(e.z + 360.5f, 360) - 0.5f, 0, 1e-3f);
  }
}

TEST_F(SubmarineControllerTest, ControlsResponsivenessBlendsDryAndDamagedRatesUnclamped) {
  struct Case {
    float fraction, x, y;
  };
  // Each rate is dry + (damaged - dry) * fraction. At 1.5 that gives 60 - 60 = 0 and 40 - 45 = -5,
  // so the fraction is not held to 1 here.
  const Case cases[] = {{0, 60, 40}, {0.5f, 40, 25}, {1, 20, 10}, {1.5f, 0, -5}};
  start();
  EXPECT_EQ(controller->currentMaxTurningStrengthX, 60) << "dry rates before the first frame";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    controller->SetControlsResponsiveness(c.fraction);
    EXPECT_NEAR(controller->currentMaxTurningStrengthX, c.x, 1e-4f);
    EXPECT_NEAR(controller->currentMaxTurningStrengthY, c.y, 1e-4f);
  }
}

TEST_F(SubmarineControllerTest, PickupsStoreTheirKeyAndDisappear) {
  // Added before start(), so the hull can touch pickups from the first frame.
  sub->addComponent<SphereCollider>().isTrigger = true;
  start();
  struct Case {
    const char* tag;
    bool multiple, guided;
  };
  const Case cases[] = {{"MTorpedos", true, false}, {"GTorpedos", false, true}, {"Untagged", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Both keys are cleared so that a pickup from an earlier case cannot pass for this one.
    store().setInt(game::keys::MTorpedos, 0);
    store().setInt(game::keys::GTorpedos, 0);
    SceneObject& pickup = scene().createObject("Pickup");
    pickup.setTag(c.tag);
    // Starts well away from the hull and is moved onto it later, so that the touch begins during
    // the frames that follow the move.
    pickup.transform().setPosition({0, 0, 30});
    pickup.addComponent<SphereCollider>().isTrigger = true;
    const Ref<SceneObject> ref = &pickup;
    frames(2);
    pickup.transform().setPosition({0, 0, 0});
    frames(3);
    EXPECT_EQ(store().getInt(game::keys::MTorpedos), c.multiple ? 1 : 0);
    EXPECT_EQ(store().getInt(game::keys::GTorpedos), c.guided ? 1 : 0);
    // The Ref is false once the pickup has been destroyed; the untagged one must still be there.
    EXPECT_EQ(static_cast<bool>(ref), !(c.multiple || c.guided));
    // The untagged object survives its case and would otherwise stay inside the hull.
    if (ref) scene().destroy(*ref);
    frames(1);
  }
}

}  // namespace
}  // namespace shift::testing

// The chase camera and the showcase camera: the goal behind and above the hull, the easing weights
// per physics step, the view always along the hull's forward, the roll shift, and the circling
// camera that stands still with time.
#include "game/submarine/CameraFollow.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/submarine/CameraRotate.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::CameraFollow;

class CameraFollowTest : public EngineTest {
 protected:
  CameraFollowTest() {
    sub.transform().setPosition({10, -5, 20});
    sub.transform().setRotation(math::euler(10, 30, 0));
    body = &sub.addComponent<Rigidbody>();
    // Without gravity and kinematic, the hull keeps its pose, so the goal computed by a test stays
    // valid.
    body->useGravity = false;
    body->isKinematic = true;
    follow = &cam.addComponent<CameraFollow>();
    follow->playerSubmarine = &sub;
    follow->playerSubmarineRigidbody = body;
    follow->shipCameraOffsetTarget = {0, 3, -12};
  }
  // The time scale is global; resetting it here covers a test that leaves early.
  ~CameraFollowTest() override { Time::setTimeScale(1); }
  // Recomputes the expected camera position independently of the component. An anchor near the
  // hull's origin goes through the full transform, then the (0, 3, -12) offset is only rotated
  // into the hull's frame. Roll moves the anchor along local x with the opposite sign.
  Vec3 goal(float roll = 0) {
    return sub.transform().transformPoint({-roll, 0.3f, -0.3f}) + sub.transform().transformDirection({0, 3, -12});
  }
  // Default member initialisers run before the constructor body, which already uses both objects.
  SceneObject& sub = scene().createObject("Submarine");
  SceneObject& cam = scene().createObject("Camera");
  Rigidbody* body = nullptr;
  CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, EachStepCoversItsShareOfTheWayAndLooksAlongTheHull) {
  struct Case {
    float strength;
    float share;  // of the way to the goal after one step
  };
  // The camera restarts at the world origin for each case, so the expected point is simply goal()
  // times the share: strength 0.2 lands a fifth of the way there, 0 stays put and 1 arrives.
  for (const Case c : {Case{1, 1}, Case{0, 0}, Case{0.2f, 0.2f}}) {
    SCOPED_TRACE(c.strength);
    cam.transform().setPosition(Vec3(0));
    cam.transform().setRotation(Quat(1, 0, 0, 0));
    follow->positionFollowStrength = c.strength;
    follow->FixedUpdate();
    EXPECT_LT(glm::distance(cam.transform().position(), goal() * c.share), 1e-3f);
    // Holds for strength 0 too: the view direction doesn't wait for the position to catch up.
    EXPECT_LT(glm::distance(cam.transform().forward(), sub.transform().forward()), 1e-4f);
  }
}

TEST_F(CameraFollowTest, ARollingHullShiftsTheGoalAgainstTheRoll) {
  // A dynamic body is needed here, as the test drives the roll through its angular velocity.
  body->isKinematic = false;
  frames(1);
  const Vec3 rollAxis = sub.transform().forward();
  body->setAngularVelocity(rollAxis * 2.0f);
  // A spin of 2 about the forward axis moves the anchor from local x 0 to -2. The expected point
  // is taken before the step, from the same hull pose that the camera will read.
  const Vec3 expected = goal(2);
  follow->positionFollowStrength = 1;
  follow->FixedUpdate();
  EXPECT_LT(glm::distance(cam.transform().position(), expected), 1e-2f);
}

TEST_F(CameraFollowTest, TheRotationEasesByItsWeightBeforeTheView) {
  cam.transform().setRotation(Quat(1, 0, 0, 0));
  follow->FixedUpdate();
  // One step covers 8% of the turn from identity to the hull's rotation. The eased value is read
  // from defaultRotation, because the camera's own transform ends up looking along the hull.
  const Quat expected = math::slerp(Quat(1, 0, 0, 0), sub.transform().rotation(), 0.08f);
  EXPECT_NEAR(math::angle(follow->defaultRotation, expected), 0, 1e-3f);
}

class CameraRotateTest : public EngineTest {};

TEST_F(CameraRotateTest, CirclesItsTargetAndStandsStillWithTime) {
  SceneObject& target = scene().createObject("Submarine");
  SceneObject& cam = scene().createObject("Camera");
  cam.transform().setPosition({0, 2, -10});
  cam.addComponent<game::CameraRotate>().target = &target;
  frames(60);
  const Vec3 moved = cam.transform().position();
  EXPECT_GT(glm::distance(moved, Vec3(0, 2, -10)), 0.9f) << "about a unit a second";
  EXPECT_LT(math::angle(cam.transform().forward(), target.transform().position() - moved), 1.0f);
  Time::setTimeScale(0);
  frames(60);
  // With time stopped the camera must hold its position but keep facing the target, so the angle
  // is checked again, with a tighter limit than while circling.
  EXPECT_LT(glm::distance(cam.transform().position(), moved), 1e-5f);
  EXPECT_LT(math::angle(cam.transform().forward(), target.transform().position() - moved), 1e-2f)
      << "still facing the target";
  Time::setTimeScale(1);
}

}  // namespace
}  // namespace shift::testing

// The steering torque: the yaw error always, the pitch error only once the target is within the
// threshold of dead ahead in yaw, damping of the body's own turn, and the per-axis clamp.
#include "game/submarine/PIDController.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::PIDController;

class PIDControllerTest : public EngineTest {
 protected:
  Transform& agent() { return agent_.transform(); }
  SceneObject& agent_ = scene().createObject("Missile");
};

TEST_F(PIDControllerTest, TorqueFollowsTheErrorsThresholdAndClamps) {
  struct Case {
    const char* what;
    Vec3 target;
    Vec3 spin;  // angular velocity, world, rad/s
    float threshold, p, d;
    Vec3 limit;
    Vec3 expected;
  };
  const Vec3 big(1000);
  const Case cases[] = {
      {"dead ahead, still: nothing", {0, 0, 10}, {0, 0, 0}, 10, 1, 1, big, {0, 0, 0}},
      {"dead ahead, spinning: only damping", {0, 0, 10}, {0.5f, -1, 2}, 10, 1, 2, big, {-1, 2, -4}},
      {"45 right: yaw only (outside the threshold)", {10, 10, 10}, {}, 10, 1, 0, big, {0, 45, 0}},
      {"45 left: negative yaw", {-10, 0, 10}, {}, 10, 1, 0, big, {0, -45, 0}},
      {"yaw error exactly at the threshold: no pitch", {10, 10, 10}, {}, 45, 1, 0, big, {0, 45, 0}},
      {"just inside the threshold: climbs toward a target above", {0, 10, 10}, {}, 1, 2, 0, big, {-90, 0, 0}},
      {"target below: dives", {0, -10, 10}, {}, 1, 1, 0, big, {45, 0, 0}},
      {"clamped per axis", {-10, 0, 10}, {3, 0, 5}, 10, 10, 10, {7, 8, 9}, {-7, -8, -9}},
      {"negative limits act as their size", {10, 0, 10}, {}, 10, 10, 0, {-1, -2, -3}, {0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec3 t = PIDController::GetTorque(agent(), c.spin, c.target, c.threshold, c.p, c.d, c.limit);
    EXPECT_NEAR(t.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(t.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(t.z, c.expected.z, 1e-3f);
    EXPECT_LE(std::abs(t.x), std::abs(c.limit.x));
    EXPECT_LE(std::abs(t.y), std::abs(c.limit.y));
    EXPECT_LE(std::abs(t.z), std::abs(c.limit.z));
  }
}

TEST_F(PIDControllerTest, ErrorsAreTakenInTheAgentsOwnAxes) {
  agent().setPosition({5, 0, 5});
  agent().setRotation(math::euler(0, 90, 0));  // facing +x
  const Vec3 ahead = PIDController::GetTorque(agent(), Vec3(0), {50, 0, 5}, 10, 1, 0, Vec3(1000));
  EXPECT_NEAR(ahead.y, 0, 1e-3f);
  const Vec3 toTheLeft = PIDController::GetTorque(agent(), Vec3(0), {5, 0, 50}, 10, 1, 0, Vec3(1000));
  EXPECT_NEAR(toTheLeft.y, -90, 1e-3f);
  // A spin about world y is a spin about the agent's own y whatever its heading.
  const Vec3 damped = PIDController::GetTorque(agent(), Vec3(0, 1, 0), {50, 0, 5}, 10, 0, 1, Vec3(1000));
  EXPECT_NEAR(damped.y, -1, 1e-4f);
}

}  // namespace
}  // namespace shift::testing

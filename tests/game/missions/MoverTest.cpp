// The projectile launcher: one velocity along the object's heading, then the body carries it.
#include "game/missions/Mover.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsFixture.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::Mover;

// A launcher turns its speed into a velocity along the object's own forward axis, +z at yaw 0.
// Each row gives a yaw and speed with the world velocity they should produce: 90 degrees at 30
// gives (30, 0, 0), 180 degrees at 5 gives (0, 0, -5), and speed 0 leaves the body at rest.
TEST_F(PhysicsTest, MoverLaunchesItsBodyAlongItsHeadingAtItsSpeed) {
  struct Case {
    float yaw;
    float speed;
    Vec3 expected;
  };
  const Case cases[] = {{0, 30, {0, 0, 30}}, {90, 30, {30, 0, 0}}, {180, 5, {0, 0, -5}}, {0, 0, {0, 0, 0}}};
  for (const Case& c : cases) {
    // Built inactive so the speed and the body are in place before the mover starts.
    SceneObject& shot = inactive("Shot");
    shot.transform().setRotation(math::euler(0, c.yaw, 0));
    shot.addComponent<SphereCollider>().radius = 0.1f;
    auto& body = shot.addComponent<Rigidbody>();
    // With gravity on, three steps of falling would exceed the 1e-3 tolerance.
    body.useGravity = false;
    auto& mover = shot.addComponent<Mover>();
    mover.speed = c.speed;
    shot.setActive(true);
    steps(3);  // launched once, then left to the body
    EXPECT_EQ(mover.rBody.getOrNull(), &body) << c.yaw;
    EXPECT_LT(glm::distance(body.velocity(), c.expected), 1e-3f) << c.yaw;
  }
}

TEST_F(PhysicsTest, MoverLeavesGravityAndDragToTheBody) {
  SceneObject& shot = inactive("Shot");
  shot.addComponent<SphereCollider>().radius = 0.1f;
  shot.addComponent<Rigidbody>();  // with gravity
  shot.addComponent<Mover>().speed = 20;
  shot.setActive(true);
  steps(50);  // one second
  const Vec3 v = shot.getComponent<Rigidbody>()->velocity();
  EXPECT_NEAR(v.z, 20, 1e-3f);
  // One second of falling gives about -9.81. A mover that rewrote the velocity each step would
  // hold y near 0.
  EXPECT_NEAR(v.y, -9.81f, 0.1f);
}

TEST_F(PhysicsTest, MoverWithoutARigidBodyLogsTheMissingReference) {
  SceneObject& shot = inactive("Shot");
  shot.addComponent<Mover>().speed = 20;
  shot.setActive(true);
  steps(1);
  EXPECT_TRUE(Log::contains("Mover.Start on Shot"));
}

}  // namespace
}  // namespace shift::testing

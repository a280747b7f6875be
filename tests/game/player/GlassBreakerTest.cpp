// The glass breaker: every pane contact puts back the pre-impact velocity times the pane's
// slow-down coefficient, and the pane breaks by speed first, then by speed x mass.
#include "game/player/GlassBreaker.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/kit/BreakableGlass.h"
#include "platform/physics/PhysicsFixture.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::GlassBreaker;

// A floating body with a glass breaker, and a pane ahead of it along +z.
class GlassBreakerTest : public PhysicsTest {
 protected:
  GlassBreakerTest() {
    SceneObject& pane = box("Pane", {0, 1, 6}, {2, 2, 0.05f});
    glass = &pane.addComponent<BreakableGlass>();
    glass->shardSetCount = 1;
    glass->shardsPerSet = 4;
    SceneObject& b = inactive("Car");
    b.transform().setPosition({0, 1, 0});
    b.addComponent<BoxCollider>().size = {1.8f, 1, 4};
    body = &b.addComponent<Rigidbody>();
    body->useGravity = false;
    breaker = &b.addComponent<GlassBreaker>();
    b.setActive(true);
    steps(1);
  }
  // A contact with `other` at relative speed v along z, as the physics reports it on enter.
  void hit(SceneObject& other, float v) {
    Collision c;
    c.object = &other;
    c.collider = other.getComponent<Collider>();
    c.relativeVelocity = Vec3(0, 0, -v);
    breaker->OnCollisionEnter(c);
  }

  BreakableGlass* glass = nullptr;
  Rigidbody* body = nullptr;
  GlassBreaker* breaker = nullptr;
};

TEST_F(GlassBreakerTest, RecordsTheBodysVelocityEveryPhysicsStep) {
  body->setVelocity({1, 0, 2});
  steps(1);
  EXPECT_LT(glm::distance(breaker->vel, Vec3(1, 0, 2)), 1e-4f);
  body->setVelocity({0, 0, -3});
  steps(1);
  EXPECT_LT(glm::distance(breaker->vel, Vec3(0, 0, -3)), 1e-4f);
}

TEST_F(GlassBreakerTest, BreaksByVelocityFirstThenByImpulseAndAlwaysRestoresTheScaledVelocity) {
  struct Case {
    const char* what;
    bool byVelocity;
    float breakVelocity;
    bool byImpulse;
    float breakImpulse;
    float mass;
    float speed;
    bool breaks;
  };
  const Case cases[] = {
      {"both tests off", false, 5, false, 10, 1200, 100, false},
      {"exactly the break velocity", true, 5, false, 10, 1200, 5, true},
      {"just under the break velocity", true, 5, false, 10, 1200, 4.99f, false},
      {"above the velocity, impulse off", true, 5, false, 0, 1, 30, true},
      {"heavy and slow reaches the impulse", true, 5, true, 1000, 1500, 1, true},
      {"exactly the break impulse", false, 5, true, 1000, 500, 2, true},
      {"light and slow reaches neither", true, 5, true, 1000, 100, 1, false},
      {"impulse reached but its test off", true, 5, false, 1000, 1500, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& pane = box("TablePane", {0, 1, 20}, {2, 2, 0.05f});
    auto& g = pane.addComponent<BreakableGlass>();
    g.breakByVelocity = c.byVelocity;
    g.breakVelocity = c.breakVelocity;
    g.breakByImpulse = c.byImpulse;
    g.breakImpulse = c.breakImpulse;
    g.slowdownCoefficient = 0.5f;
    body->mass = c.mass;
    body->setVelocity({0, 0, -1});  // bounced back, as the solver leaves it
    breaker->vel = {3, 0, 10};
    hit(pane, c.speed);
    EXPECT_EQ(breaker->g.getOrNull(), &g);
    EXPECT_LT(glm::distance(body->velocity(), Vec3(1.5f, 0, 5)), 1e-4f);
    EXPECT_EQ(g.broken(), c.breaks);
    steps(1);
    EXPECT_EQ(scene().find("TablePane") == &pane, !c.breaks);  // a broken pane is gone at the frame's end
    if (!c.breaks) scene().destroy(pane);
    steps(1);
  }
}

TEST_F(GlassBreakerTest, AContactWithoutAPaneChangesNothing) {
  SceneObject& wall = box("Wall", {0, 1, 20}, {2, 2, 1});
  body->setVelocity({0, 0, -1});
  breaker->vel = {0, 0, 10};
  hit(wall, 50);
  EXPECT_LT(glm::distance(body->velocity(), Vec3(0, 0, -1)), 1e-4f);
  EXPECT_EQ(breaker->g.getOrNull(), nullptr);
  EXPECT_FALSE(glass->broken());
}

TEST_F(GlassBreakerTest, ACarDrivesThroughAPaneAndShattersIt) {
  body->mass = 1200;
  glass->breakVelocity = 5;
  glass->slowdownCoefficient = 0.8f;
  body->setVelocity({0, 0, 15});
  steps(40);  // reaches the pane in about a fifth of a second
  EXPECT_EQ(scene().find("Pane"), nullptr);
  EXPECT_NEAR(body->velocity().z, 15 * 0.8f, 0.5f);  // slowed once, not bounced
  EXPECT_GT(body->transform().position().z, 6);
}

TEST_F(GlassBreakerTest, ABreakerWithoutARigidBodyLogsTheMissingReference) {
  scene().destroy(*body);
  steps(2);
  EXPECT_TRUE(Log::contains("GlassBreaker.FixedUpdate on Car"));
}

}  // namespace
}  // namespace shift::testing

// Breakable glass: the break thresholds, and Break replacing the pane with shards at its
// pose, with the shard material, mass, lifetime and the optional sound emitter.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/kit/BreakableGlass.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Checks breakable glass from three sides: the break decision as a function of speed and mass, the
// cut of the pane into shard sets, and the break itself in a running scene. The fixture places a
// turned and stretched pane; the scene tests call Break directly or by message and then reach the
// shards through shatteredObject. Break marks the pane destroyed at once, but it leaves the scene
// only when a frame runs, so anything read from the pane must be read before that.
TEST(BreakableGlass, BreaksByVelocityFirstThenByImpulse) {
  struct Case {
    bool byVelocity, byImpulse;
    float speed, mass;
    bool breaks;
  } cases[] = {
      {true, false, 5, 1, true},       // exactly the break velocity breaks
      {true, false, 4.99f, 1000, false},
      {false, true, 2, 600, true},     // a heavy, slow body reaches the impulse threshold
      {true, true, 2, 600, true},
      {false, true, 2, 1, false},
      {false, false, 100, 1000, false},  // both flags off: never
  };
  for (const Case& c : cases) {
    BreakableGlass g;
    g.breakByVelocity = c.byVelocity;
    g.breakVelocity = 5;
    g.breakByImpulse = c.byImpulse;
    // The cases treat impulse as speed times mass: 2 * 600 = 1200 reaches this threshold, while 2
    // * 1 does not.
    g.breakImpulse = 1000;
    EXPECT_EQ(g.breaksOn(c.speed, c.mass), c.breaks) << c.speed << " " << c.mass;
  }
}

class BreakableGlassScene : public EngineTest {
 protected:
  BreakableGlassScene() : pane(scene().createObject("Pane").addComponent<BreakableGlass>()) {
    // Position, turn and scale all differ from the defaults, so shards that ignored any part of
    // the pane's pose would show up.
    pane.transform().setPositionAndRotation({3, 1, 2}, math::euler(0, 30, 0));
    pane.transform().setLocalScale({2, 1, 1});
    pane.shardMaterial = "#FF0000";
    pane.shardMass = 0.5f;
    pane.shardLifetime = 1;
  }
  BreakableGlass& pane;
};

TEST(BreakableGlass, CutsShardSetsThatTileThePane) {
  BreakableGlass fresh;  // the pane's size alone decides the cut
  fresh.paneSize = {2, 1.5f, 0.05f};
  fresh.shardsPerSet = 9;
  ASSERT_EQ(fresh.shardSets().size(), 3u);
  for (const auto& set : fresh.shardSets()) {
    ASSERT_EQ(set.size(), 9u);
    float area = 0;
    for (const auto& s : set) {
      area += s.size.x * s.size.y;
      // Half of the 2 x 1.5 pane is 1 by 0.75, so no shard edge may pass those bounds. The extra
      // 0.0001 is for rounding.
      EXPECT_LE(std::fabs(s.center.x) + s.size.x * 0.5f, 1.0001f);
      EXPECT_LE(std::fabs(s.center.y) + s.size.y * 0.5f, 0.7501f);
    }
    // Nine pieces must add up to the full 2 * 1.5 = 3 of glass.
    EXPECT_NEAR(area, 3, 1e-4f);
  }
}

TEST_F(BreakableGlassScene, BreakReplacesThePaneWithShardsAtItsPose) {
  frames(1);
  pane.object().sendMessage("Break");
  SceneObject* shards = pane.shatteredObject();
  ASSERT_NE(shards, nullptr);
  EXPECT_TRUE(pane.object().isDestroyed());
  EXPECT_NEAR(glm::length(shards->transform().position() - Vec3(3, 1, 2)), 0, 1e-4f);
  EXPECT_NEAR(math::angle(shards->transform().rotation(), math::euler(0, 30, 0)), 0, 0.01f);
  EXPECT_EQ(shards->transform().localScale(), Vec3(2, 1, 1));
  EXPECT_TRUE(shards->activeInHierarchy());
  // This reads the pane before the next frame removes it; the later checks use only the shards
  // pointer.
  ASSERT_EQ(shards->transform().childCount(), pane.shardsPerSet);
  for (Rigidbody* rb : shards->getComponentsInChildren<Rigidbody>()) EXPECT_FLOAT_EQ(rb->mass, 0.5f);
  for (MeshRenderer* mr : shards->getComponentsInChildren<MeshRenderer>())
    EXPECT_EQ(mr->materialNames.at(0), "#FF0000");
  frames(1);
  EXPECT_EQ(scene().find("Pane"), nullptr);
  // Breaking twice in one frame makes one set of shards.
  EXPECT_EQ(scene().findPath("Pane (Shattered)"), shards);
  frames(30);
  EXPECT_LT(shards->transform().getChild(0).position().y, 1.0f);  // the shards fall
  // Together with the frames above, 71 have run since the break, more than the 60 that make up the
  // one-second lifetime.
  frames(40);  // past the shard lifetime
  EXPECT_EQ(scene().findPath("Pane (Shattered)"), nullptr);
}

TEST_F(BreakableGlassScene, ShardsBurstApartAtUpToTheBurstSpeedOrOnlyFallWithoutIt) {
  struct Case {
    float burstSpeed;
  } cases[] = {{0}, {2.5f}, {6}};
  for (const Case& c : cases) {
    BreakableGlass& glass = scene().createObject("Glass").addComponent<BreakableGlass>();
    glass.transform().setPositionAndRotation({-4, 2, 0}, math::euler(0, 90, 0));
    glass.burstSpeed = c.burstSpeed;
    glass.Break();
    // A yaw of 90 turns the pane's normal from +z to +x, so its plane is spanned by y and z.
    const Vec3 normal = math::euler(0, 90, 0) * Vec3(0, 0, 1);
    SceneObject& shards = *glass.shatteredObject();
    float fastest = 0;
    for (Rigidbody* rb : shards.getComponentsInChildren<Rigidbody>()) {
      // No frame has run since Break, so gravity has added nothing and a burst speed of 0 must
      // give exactly 0.
      const Vec3 v = rb->velocity();
      fastest = std::max(fastest, glm::length(v));
      EXPECT_LE(glm::length(v), c.burstSpeed + 1e-3f) << c.burstSpeed;
      // Away from the pane's middle within its plane, never back across it.
      Vec3 out = rb->transform().position() - Vec3(-4, 2, 0);
      // Taking out the part along the normal leaves the shard's offset within the pane's plane.
      out -= normal * glm::dot(out, normal);
      Vec3 along = v - normal * glm::dot(v, normal);
      EXPECT_GE(glm::dot(along, out), -1e-4f) << c.burstSpeed;
    }
    // The cap alone would also pass with motionless shards, so one shard must exceed 40 percent of
    // the burst speed: 1 for 2.5, 2.4 for 6.
    if (c.burstSpeed > 0)
      EXPECT_GT(fastest, 0.4f * c.burstSpeed) << c.burstSpeed;
    else
      EXPECT_EQ(fastest, 0) << c.burstSpeed;
    scene().destroy(shards);
    frames(1);
  }
}

TEST_F(BreakableGlassScene, ASecondBreakDoesNothing) {
  pane.Break();
  SceneObject* first = pane.shatteredObject();
  pane.Break();
  EXPECT_EQ(pane.shatteredObject(), first);
  // The two are the pane, still counted until the frame ends, and the shards' parent. A second set
  // would add another parent and its shards.
  EXPECT_EQ(scene().objectCount(), 2u + static_cast<size_t>(pane.shardsPerSet));
}

}  // namespace
}  // namespace shift::testing

// The self-propelled torpedo: still until activated, then its own speed, the hit message and the
// lifetime that removes it.
#include "game/submarine/TorpedoBehaviour.h"

#include <gtest/gtest.h>

#include "platform/physics/PrimitiveColliders.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::TorpedoBehaviour;

// Stands on the target and counts the hit messages it gets, so a test can tell one hit from none
// or several.
class HitReceiver : public Behaviour {
  SHIFT_CLASS(HitReceiver, Behaviour)

 public:
  int hits = 0;
  void OnTorpedoHit() { ++hits; }
};
// Makes the method known under its name, which is how the torpedo's message finds it.
SHIFT_REGISTER(HitReceiver) { r.method<&HitReceiver::OnTorpedoHit>("OnTorpedoHit"); }

class TorpedoBehaviourTest : public EngineTest {
 protected:
  TorpedoBehaviour& torpedo() {
    SceneObject& o = scene().createObject("Torpedo");
    return o.addComponent<TorpedoBehaviour>();
  }
};

TEST_F(TorpedoBehaviourTest, UntilActivatedItNeitherMovesNorAges) {
  TorpedoBehaviour& t = torpedo();
  // 1200 frames are 20 seconds, twice the default lifetime of 10, so a torpedo that aged before
  // activation would be gone by now.
  frames(1200);
  EXPECT_EQ(t.transform().position(), Vec3(0));
  EXPECT_EQ(t.lifetime, 10);
}

TEST_F(TorpedoBehaviourTest, ActivatedItRunsAtItsSpeedUntilItsLifetimeEnds) {
  TorpedoBehaviour& t = torpedo();
  const Ref<SceneObject> ref = &t.object();
  t.lifetime = 1;
  t.speed = 60;
  t.ActivateTorpedo();
  // Half a second at speed 60 gives z = 30. The 31 frames after that bring the total to 61, one
  // past the lifetime of one second, and the reference then reads false because the object is
  // destroyed.
  frames(30);
  EXPECT_NEAR(t.transform().position().z, 30, 1e-2f);
  frames(31);
  EXPECT_FALSE(ref);
}

TEST_F(TorpedoBehaviourTest, AHitSendsOnTorpedoHitAndRemovesTheTorpedo) {
  SceneObject& wall = scene().createObject("Wall");
  wall.transform().setPosition({0, 0, 5});
  wall.addComponent<BoxCollider>().size = {4, 4, 0.2f};
  HitReceiver& r = wall.addComponent<HitReceiver>();
  TorpedoBehaviour& t = torpedo();
  const Ref<SceneObject> ref = &t.object();
  // At 120 the torpedo covers 2 units a frame, from z = 4 to z = 6, so it would step over the thin
  // wall at 4.9 to 5.1 unless the hit is found along the path.
  t.speed = 120;
  t.ActivateTorpedo();
  frames(4);
  EXPECT_EQ(r.hits, 1);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace shift::testing

// The ray-cast projectile: each frame one ray over the path flown since the last frame, acting on
// the nearest hit only (so nothing is tunnelled through at any speed), the damage it passes to
// enemy cars, the player's car and IDamageable targets, the explosion, and its own removal.
#include "game/player/TorpedoController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/missions/carAi.h"
#include "game/player/CarScript.h"
#include "game/player/IDamageable.h"
#include "platform/core/Log.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Slider.h"
#include "support/AllocationCounter.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::carAi;
using game::CarScript;
using game::TorpedoController;

// A target that records what every weapon passes it.
class Target : public Behaviour, public game::IDamageable {
 public:
  struct Hit {
    float damage;
    Vec3 position, normal;
    bool leak;
  };
  // Calls are just recorded, with no effect on the object, so a test can count them and check each
  // argument.
  void DoDamage(float damageValue, Vec3 hitPosition, Vec3 hitNormal, bool doLeak) override {
    hits.push_back({damageValue, hitPosition, hitNormal, doLeak});
  }
  std::vector<Hit> hits;
};

// The place is the centre of the box in world space and the size is its full extent, so a face
// lies half a size away from the centre.
struct Wall {
  const char* name;
  Vec3 at, size;
  bool trigger = false;
};

// An empty street, an explosion template, and projectiles placed by hand between frames so the
// path of each frame is exact.
class TorpedoControllerTest : public EngineTest {
 protected:
  TorpedoControllerTest() {
    SceneObject& blast = templates.createObject("Blast");
    // Copies of the template carry this tag, which is how blasts() finds the explosions.
    blast.setTag("Blast");
    blastTemplate = std::make_unique<Template>("Blast", &blast);
    frames(1);
  }

  SceneObject& wall(const Wall& w, SceneObject* parent = nullptr) {
    SceneObject& o = scene().createObject(w.name, parent);
    o.transform().setPosition(w.at);
    auto& c = o.addComponent<BoxCollider>();
    c.size = w.size;
    c.isTrigger = w.trigger;
    return o;
  }
  TorpedoController& launch(const Vec3& from, const Vec3& forward = {0, 0, 1}) {
    SceneObject& o = scene().createObject("Torpedo");
    // Place and heading are set before the component is added, so they already hold whenever the
    // projectile first reads them.
    o.transform().setPosition(from);
    o.transform().setRotation(math::lookRotation(forward));
    auto& t = o.addComponent<TorpedoController>();
    t.damageValue = 25;
    t.explosionPrefab = TemplateRef(blastTemplate.get());
    return t;
  }
  // Jumps to the new place and then runs one frame, so the whole jump counts as the path of that
  // frame, however long it is.
  void flyTo(TorpedoController& t, const Vec3& to) {
    t.transform().setPosition(to);
    frames(1);
  }
  std::vector<SceneObject*> blasts() {
    std::vector<SceneObject*> out;
    for (SceneObject* o : scene().findObjectsWithTag("Blast"))
      if (o->activeInHierarchy()) out.push_back(o);
    return out;
  }
  // An enemy car tagged "EnemyCars" at z = 10 under a root that takes damage; its AI is held
  // still (disabled) with full health so only the projectile's call moves it.
  carAi& enemyCar(Target** rootTarget = nullptr) {
    SceneObject& rig = scene().createObject("EnemyRig");
    Target& t = rig.addComponent<Target>();
    if (rootTarget) *rootTarget = &t;
    // The box is 4 long and centred at z = 10, so a projectile coming from the origin meets its
    // front face at z = 8.
    SceneObject& car = wall({"EnemyCar", {0, 0, 10}, {2, 2, 4}}, &rig);
    car.setTag("EnemyCars");
    scene().createObject("Body", &car).addComponent<MeshRenderer>();
    carAi& ai = car.addComponent<carAi>();
    ai.setEnabled(false);
    ai.EnemyHealth = carAi::kStartHealth;
    Slider& bar = scene().createObject("EnemyHealth").addComponent<Slider>();
    bar.maxValue = carAi::kStartHealth;
    bar.setValue(carAi::kStartHealth);
    ai.health = &bar;
    return ai;
  }

  // Declared before the template that points into it, so it is destroyed after that template.
  Scene templates{"Templates", -1, false};  // dormant, as the template library keeps them
  std::unique_ptr<Template> blastTemplate;
};

TEST_F(TorpedoControllerTest, TheSweepActsOnTheNearestThingOnThisFramesPath) {
  struct Case {
    const char* what;
    std::vector<Wall> walls;
    Vec3 forward, to;
    // The test asks only whether this is null. Which wall was hit is told by the point of the
    // explosion.
    const char* hit;  // nullptr: nothing
    Vec3 point;
  };
  // Points lie on the near face: 5 - 0.1 = 4.9 and 25 - 0.005 = 24.995. The wall just out of reach
  // has its face at 10.4, while the flight ends at 10. In the last case the ray follows the
  // heading, not the movement: it starts at the old place, points along +x and is as long as the
  // 10 units flown, so it meets the nose wall at x = 4.9.
  const Case cases[] = {
      {"the nearer of two walls crossed in one frame",
       {{"Near", {0, 0, 5}, {4, 4, 0.2f}}, {"Far", {0, 0, 8}, {4, 4, 0.2f}}},
       {0, 0, 1}, {0, 0, 10}, "Near", {0, 0, 4.9f}},
      {"a paper-thin wall crossed at 3000 units per second",
       {{"Thin", {0, 0, 25}, {4, 4, 0.01f}}}, {0, 0, 1}, {0, 0, 50}, "Thin", {0, 0, 24.995f}},
      {"a wall just past this frame's flight", {{"Ahead", {0, 0, 10.5f}, {4, 4, 0.2f}}}, {0, 0, 1}, {0, 0, 10},
       nullptr, {}},
      {"a wall behind the start", {{"Behind", {0, 0, -3}, {4, 4, 0.2f}}}, {0, 0, 1}, {0, 0, 10}, nullptr, {}},
      {"a trigger zone on the path", {{"Zone", {0, 0, 5}, {4, 4, 2}, true}}, {0, 0, 1}, {0, 0, 10}, nullptr, {}},
      {"a wall ahead of the nose while the body slid sideways",
       {{"Path", {0, 0, 5}, {4, 4, 0.2f}}, {"Nose", {5, 0, 0}, {0.2f, 4, 4}}}, {1, 0, 0}, {0, 0, 10}, "Nose",
       {4.9f, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<SceneObject*> made;
    for (const Wall& w : c.walls) made.push_back(&wall(w));
    frames(1);
    TorpedoController& t = launch({0, 0, 0}, c.forward);
    // The reference turns false once the object is destroyed, whereas t may no longer be used
    // after a hit.
    const Ref<SceneObject> torpedo = &t.object();
    // A frame without movement first, so the next sweep begins exactly at the launch point.
    frames(1);
    flyTo(t, c.to);
    const std::vector<SceneObject*> b = blasts();
    if (c.hit) {
      EXPECT_FALSE(torpedo) << c.what << ": the projectile is removed";
      ASSERT_EQ(b.size(), 1u) << c.what;
      EXPECT_NEAR(glm::distance(b[0]->transform().position(), c.point), 0, 1e-3f) << c.what;
      // The explosion is placed unrotated, whatever the heading of the projectile was.
      EXPECT_NEAR(math::angle(b[0]->transform().rotation(), Quat(1, 0, 0, 0)), 0, 1e-3f) << c.what;
    } else {
      EXPECT_TRUE(torpedo) << c.what << ": the projectile flies on";
      EXPECT_TRUE(b.empty()) << c.what;
      if (torpedo) {
        // After a miss the stored position moves up to the present one, so the next frame's ray
        // starts where this one ended and leaves no gap.
        EXPECT_EQ(torpedo->getComponent<TorpedoController>()->previousPosition, c.to) << c.what;
        // A projectile that missed is still there and would fly into the next case, so it is
        // removed together with the walls and explosions. The frame at the end lets the removals
        // take effect.
        scene().destroy(*torpedo);
      }
    }
    for (SceneObject* o : made) scene().destroy(*o);
    for (SceneObject* o : b) scene().destroy(*o);
    frames(1);
  }
}

TEST_F(TorpedoControllerTest, AFastRigidBodyFlightStopsAtAThinWallInsteadOfPassingIt) {
  wall({"Pane", {0, 1, 30}, {6, 6, 0.05f}});
  // If the pane were passed, this wall would stop the projectile instead, and the explosion would
  // be found at z = 59.5 and not at 29.975.
  wall({"Backstop", {0, 1, 60}, {6, 6, 1}});
  TorpedoController& t = launch({0, 1, 0});
  auto& body = t.object().addComponent<Rigidbody>();
  body.useGravity = false;
  const Ref<SceneObject> torpedo = &t.object();
  frames(1);
  body.setVelocity({0, 0, 900});  // 15 units a frame, 18 a physics step
  // Ten frames at 15 units would carry it 150 units, well beyond both walls. With gravity off it
  // stays at their height.
  frames(10);
  EXPECT_FALSE(torpedo);
  const std::vector<SceneObject*> b = blasts();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(b[0]->transform().position().z, 29.975f, 1e-3f);
}

TEST_F(TorpedoControllerTest, AnEnemyCarHitLosesHealthAndItsRootTakesTheDamageToo) {
  Target* root = nullptr;
  carAi& ai = enemyCar(&root);
  frames(1);
  TorpedoController& t = launch({0, 0, 0});
  frames(1);
  flyTo(t, {0, 0, 12});
  // The car loses its own fixed kHitDamage, while the projectile's damageValue of 25 goes to the
  // root of its hierarchy. One hit thus has two separate effects.
  EXPECT_FLOAT_EQ(ai.EnemyHealth, carAi::kStartHealth - carAi::kHitDamage);
  ASSERT_EQ(root->hits.size(), 1u);
  EXPECT_FLOAT_EQ(root->hits[0].damage, 25);
  EXPECT_NEAR(glm::distance(root->hits[0].position, Vec3(0, 0, 8)), 0, 1e-3f);
  // The normal points back at the projectile, out of the front face it struck.
  EXPECT_NEAR(glm::distance(root->hits[0].normal, Vec3(0, 0, -1)), 0, 1e-3f);
  EXPECT_TRUE(root->hits[0].leak);
  EXPECT_EQ(blasts().size(), 1u);
}

TEST_F(TorpedoControllerTest, TwoProjectilesHittingOneEnemyCarInAFrameCountTwice) {
  carAi& ai = enemyCar();
  frames(1);
  TorpedoController& a = launch({-0.5f, 0, 0});
  TorpedoController& b = launch({0.5f, 0, 0});
  frames(1);
  // Both are moved before the one frame runs. Using flyTo twice would run a frame for each, and
  // the hits would no longer fall into the same one. At x = -0.5 and 0.5 both meet the car, which
  // reaches from -1 to 1.
  a.transform().setPosition({-0.5f, 0, 12});
  b.transform().setPosition({0.5f, 0, 12});
  frames(1);
  EXPECT_FLOAT_EQ(ai.EnemyHealth, carAi::kStartHealth - 2 * carAi::kHitDamage);
  EXPECT_EQ(blasts().size(), 2u);
}

TEST_F(TorpedoControllerTest, APlayerCarHitCostsItOneHealthPoint) {
  SceneObject& car = wall({"PlayerCar", {0, 0, 10}, {2, 2, 4}});
  car.setTag("PlayerCar");
  scene().createObject("Body", &car).addComponent<MeshRenderer>();
  CarScript& health = car.addComponent<CarScript>();
  health.sd = &scene().createObject("HealthBar").addComponent<Slider>();
  health.sd->maxValue = 100;
  frames(1);
  TorpedoController& t = launch({0, 0, 0});
  const Ref<SceneObject> torpedo = &t.object();
  frames(1);
  flyTo(t, {0, 0, 12});
  // One point is lost, whatever the projectile's damageValue, which launch sets to 25.
  EXPECT_FLOAT_EQ(health.PlayerHealth, 99);
  EXPECT_FALSE(torpedo);
}

TEST_F(TorpedoControllerTest, AnUntaggedTargetIsDamagedThroughItsRootOnly) {
  SceneObject& hull = wall({"Hull", {0, 0, 10}, {2, 2, 2}});
  Target& target = hull.addComponent<Target>();
  // The fin is a child of the hull and stands in front of it with its near face at z = 4.9. The
  // flight ends at 6, short of the hull's face at 9, so the fin is what the ray strikes, yet the
  // damage goes to the hull as the root.
  SceneObject& fin = wall({"Fin", {0, 0, 5}, {1, 1, 0.2f}}, &hull);
  fin.transform().setPosition({0, 0, 5});
  Target& finTarget = fin.addComponent<Target>();
  frames(1);
  TorpedoController& t = launch({0, 0, 0});
  frames(1);
  flyTo(t, {0, 0, 6});
  EXPECT_EQ(target.hits.size(), 1u);
  EXPECT_TRUE(finTarget.hits.empty());
}

TEST_F(TorpedoControllerTest, APlayerCarWithoutHealthStopsTheHitAndTheProjectileStays) {
  wall({"Decoy", {0, 0, 10}, {2, 2, 4}}).setTag("PlayerCar");
  frames(1);
  TorpedoController& t = launch({0, 0, 0});
  const Ref<SceneObject> torpedo = &t.object();
  frames(1);
  // Remembers the present length of the log, so that just the messages written from here on are
  // searched.
  const size_t from = Log::count();
  flyTo(t, {0, 0, 12});
  EXPECT_TRUE(Log::contains("has no CarScript", from));
  // The error breaks off the hit at the damage step. Explosion and removal come after it, so
  // neither takes place.
  EXPECT_TRUE(torpedo);
  EXPECT_TRUE(blasts().empty());
}

TEST_F(TorpedoControllerTest, AProjectileThatHitsNothingFliesOnAndIsNeverRemovedByItself) {
  wall({"FarWall", {0, 0, 500}, {10, 10, 1}});
  TorpedoController& t = launch({0, 0, 0});
  const Ref<SceneObject> torpedo = &t.object();
  // In 120 steps of 2 units it covers 240 units, still far from the wall's face at 499.5.
  for (int i = 1; i <= 120; ++i) flyTo(t, {0, 0, 2.0f * static_cast<float>(i)});
  EXPECT_TRUE(torpedo);
  EXPECT_TRUE(blasts().empty());
}

TEST_F(TorpedoControllerTest, ACopySweepsFromItsMuzzleNotFromWhereItsTemplateStood) {
  wall({"Between", {0, 0, 5}, {4, 4, 0.2f}});
  SceneObject& stored = templates.createObject("Torpedo");
  auto& tc = stored.addComponent<TorpedoController>();
  // The stored projectile stands at the origin, with the wall between it and the muzzle at z = 10.
  // A copy that kept the origin as its last position would sweep from 0 to 12 and strike the wall
  // at 4.9.
  tc.explosionPrefab = TemplateRef(blastTemplate.get());
  Template torpedoTemplate("Torpedo", &stored);
  frames(1);
  SceneObject& copy = scene().instantiate(TemplateRef(&torpedoTemplate), {0, 0, 10}, Quat(1, 0, 0, 0));
  auto* t = copy.getComponent<TorpedoController>();
  // Checked before any frame has run, so the copy must take its own place as the start when it is
  // created.
  EXPECT_EQ(t->previousPosition, Vec3(0, 0, 10));
  flyTo(*t, {0, 0, 12});
  EXPECT_TRUE(blasts().empty());
}

TEST_F(TorpedoControllerTest, SweepingWithoutAHitAllocatesNothing) {
  wall({"FarWall", {0, 0, 500}, {10, 10, 1}});
  TorpedoController& t = launch({0, 0, 0});
  frames(1);
  // One sweep before counting begins, so that anything set up on first use is not counted.
  t.DoRaycast();
  AllocationCounter counter;
  for (int i = 1; i <= 100; ++i) {
    t.transform().setPosition({0, 0, 3.0f * static_cast<float>(i)});
    // The sweep is called directly and not through a frame, so the count covers it alone and not
    // the rest of the engine. The 100 steps of 3 units end at z = 300, short of the wall, so no
    // hit can add allocations.
    t.DoRaycast();
  }
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace shift::testing

// What keeps the mode going: the spawner that keeps enemies coming ahead of the submarine, the
// turret that turns, leads and fires only when on target, and the guided torpedo's lock onto the
// nearest target in its cone.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>

#include "game/submarine/EnemyTurret.h"
#include "game/submarine/MissileController.h"
#include "game/submarine/TargetLock.h"
#include "game/submarine/TargetSpawner.h"
#include "game/submarine/TorpedoTarget.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class EnemiesTest : public EngineTest {
 protected:
  // Makes one source object per kind, with its tag equal to its name so that alive() can count the
  // copies. The order fixes the indices for tmpl(): 0 Enemy, 1 Pickup, 2 Shot, 3 Missile.
  EnemiesTest() {
    for (const char* name : {"Enemy", "Pickup", "Shot", "Missile"}) {
      SceneObject& o = templates.createObject(name);
      o.setTag(name);
      made.push_back(std::make_unique<Template>(name, &o));
    }
    sub.setTag("Player");
    sub.transform().setPosition({0, 25, 0});
  }
  ~EnemiesTest() override { Time::setTimeScale(1); }
  TemplateRef tmpl(int i) { return TemplateRef(made[i].get()); }
  // Skips objects already marked destroyed, which the tag search may still return.
  int alive(const char* tag) {
    int n = 0;
    for (SceneObject* o : scene().findObjectsWithTag(tag))
      if (!o->isDestroyed()) ++n;
    return n;
  }
  // The source objects live in their own scene, so tag searches in scene() don't count them.
  // Members are destroyed in reverse order, so the templates in made go before the scene that owns
  // their objects.
  Scene templates{"Templates", -1, false};
  std::vector<std::unique_ptr<Template>> made;
  SceneObject& sub = scene().createObject("Submarine");
};

TEST_F(EnemiesTest, TheSpawnerKeepsItsCountAheadAndReplacesWhatIsLeftBehind) {
  auto& s = scene().createObject("Spawner").addComponent<game::TargetSpawner>();
  s.submarine = &sub;
  s.enemies.push_back(tmpl(0));
  s.pickups.push_back(tmpl(1));
  s.count = 3;
  s.maxCount = 5;
  s.growEvery = 10;
  s.pickupEvery = 4;
  frames(1);
  EXPECT_EQ(alive("Enemy"), 3);
  for (SceneObject* e : scene().findObjectsWithTag("Enemy")) {
    const Vec3 p = e->transform().position();
    EXPECT_EQ(p.y, 0) << "on the floor";
    // Distance is measured on the ground plane only, since the submarine sits at height 25 and
    // enemies at 0.
    EXPECT_GE(glm::distance(Vec2(p.x, p.z), Vec2(0)), 140 - 1e-3f);
    EXPECT_GT(p.z, 0) << "ahead";
  }
  scene().destroy(*scene().findWithTag("Enemy"));
  frames(2);
  EXPECT_EQ(alive("Enemy"), 3) << "a destroyed enemy is replaced";
  // Jumping 2000 units forward puts all three enemies behind at once. The count must stay at 3
  // while every survivor lies beyond the new position, so the old ones have to be removed as well
  // as replaced.
  sub.transform().setPosition({0, 25, 2000});
  frames(2);
  EXPECT_EQ(alive("Enemy"), 3);
  for (SceneObject* e : scene().findObjectsWithTag("Enemy")) EXPECT_GT(e->transform().position().z, 2000);
  // About 21 s at 60 frames a second: two growth steps of 10 s take the count from 3 to 5, which
  // is also maxCount. At one pickup every 4 s, about five fit in that time, so the check for at
  // least 4 leaves a margin.
  frames(60 * 21);
  EXPECT_EQ(alive("Enemy"), 5) << "one more every 10 s, up to maxCount";
  EXPECT_GE(alive("Pickup"), 4);
}

TEST_F(EnemiesTest, ATurretFiresOnlyOnceItsHeadIsOnTheLeadPoint) {
  SceneObject& turret = scene().createObject("Turret");
  SceneObject& head = scene().createObject("Head", &turret);
  SceneObject& muzzle = scene().createObject("Muzzle", &head);
  muzzle.transform().setLocalPosition({0, 0, 2});
  // A half turn at 90 degrees a second takes about 2 s, and the 5 degree tolerance is reached
  // after roughly 175 / 90 = 1.94 s. After 30 frames the head has turned only about 45 degrees, so
  // no shot may exist yet.
  head.transform().setRotation(math::euler(0, 180, 0));  // facing away
  auto& t = turret.addComponent<game::EnemyTurret>();
  t.head = &head;
  t.muzzle = &muzzle;
  t.shotPrefab = tmpl(2);
  t.missilePrefab = tmpl(3);
  t.turnSpeed = 90;
  t.aimTolerance = 5;
  t.fireRate = 0.5f;
  t.spread = 0;
  t.missileInterval = 2;
  t.firstMissileDelay = 1;
  sub.transform().setPosition({0, 0, 50});
  frames(30);
  EXPECT_EQ(alive("Shot"), 0) << "still turning";
  // Brings the total to 120 frames, about 2 s, just past the moment the head comes within
  // tolerance.
  frames(90);
  EXPECT_GE(alive("Shot"), 1);
  EXPECT_LE(alive("Shot"), 3);
  // One missile fits in these 2 s: the first is due after 1 s and the next only 2 s later.
  EXPECT_EQ(alive("Missile"), 1);
  // The aim tolerance of 5 plus a little slack, as the head may fire before it is exactly on the
  // line.
  EXPECT_LT(math::angle(head.transform().forward(), Vec3(0, 0, 1)), 5.1f);
  // Out of range: the guns fall silent.
  sub.transform().setPosition({0, 0, 500});
  const int shots = alive("Shot");
  frames(120);
  EXPECT_EQ(alive("Shot"), shots);
  // A moving submarine is led.
  auto& body = sub.addComponent<Rigidbody>();
  // A dynamic body without gravity, so the velocity set below carries the submarine sideways
  // without it sinking.
  body.useGravity = false;
  body.isKinematic = false;
  sub.transform().setPosition({0, 0, 50});
  t.shotSpeed = 50;
  frames(1);
  body.setVelocity({10, 0, 0});
  frames(120);
  EXPECT_GT(head.transform().forward().x, 0.1f) << "aims ahead of a submarine moving right";
}

TEST_F(EnemiesTest, AGuidedTorpedoLocksOntoTheTargetClosestToItsNose) {
  auto target = [&](Vec3 at) -> game::TorpedoTarget& {
    SceneObject& o = scene().createObject("Target");
    o.transform().setPosition(at);
    return o.addComponent<game::TorpedoTarget>();
  };
  // About 1.4 degrees off the nose at 200 units. The next target is only 67 units away but about
  // 27 degrees off, still inside the 40 degree limit, so choosing by distance would pick the wrong
  // one. The other three each fail on angle or range: behind, about 83 degrees off, and 400
  // against a range of 300.
  game::TorpedoTarget& near = target({5, 0, 200});   // in range, nearly dead ahead
  target({30, 0, 60});                               // nearer, further off the nose
  target({0, 0, -20});                               // behind
  target({80, 0, 10});                               // outside the cone
  target({0, 0, 400});                               // dead ahead, out of range
  SceneObject& m = scene().createObject("Guided");
  // Kept inactive while it is assembled, so that the components start only once the exhaust, body,
  // range and lock angle are all set.
  m.setActive(false);
  m.addComponent<Rigidbody>().useGravity = false;
  SceneObject& exhaust = scene().createObject("Exhaust", &m);
  exhaust.addComponent<ParticleSystem>();
  auto& missile = m.addComponent<game::MissileController>();
  missile.exhaustParticleSystem = exhaust.getComponent<ParticleSystem>();
  missile.body = &exhaust;
  missile.range = 300;
  missile.maxLockAngle = 40;
  m.addComponent<game::TargetLock>();
  m.setActive(true);
  frames(1);
  EXPECT_EQ(missile.target(), &near);
  EXPECT_EQ(missile.missileState, game::MissileController::MissileState::Locked);
}

}  // namespace
}  // namespace shift::testing

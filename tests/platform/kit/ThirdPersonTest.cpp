// The third-person package: the Damage record, taking damage with its messages and the
// health bar, the humanoid enemy's chase, attack, death and removal, the target-update
// hook, and the orbit camera's target choice and wall collision.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/effects/ParticleSystem.h"
#include "platform/kit/CharacterBase.h"
#include "platform/kit/HealthBar.h"
#include "platform/kit/HitParticle.h"
#include "platform/kit/HumanoidEnemyAI.h"
#include "platform/kit/MeleeWeapon.h"
#include "platform/kit/ThirdPersonCamera.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Checks the third-person package along the path of a hit: a Damage record goes into TakeDamage,
// which lowers health, feeds the health bar, bursts particles, notifies the sender and may throw
// or kill the character. The enemy tests then run sensing, chase, attack, death and removal frame
// by frame, and the hook that can replace the target update. The last group covers the orbit
// camera's choice of target, its zoom and its wall tests. Many expected values depend on the
// frames run, at 60 to the second.
TEST(Damage, DefaultsAndTheSevenValueConstructorInItsOrder) {
  const Damage d;
  EXPECT_EQ(d.value, 15);
  EXPECT_FALSE(d.ignoreDefense);
  EXPECT_FALSE(d.activeRagdoll);
  EXPECT_FALSE(d.sender.isSet());
  EXPECT_EQ(d.hitPosition, Vec3(0));
  EXPECT_EQ(d.recoil_id, 1);
  EXPECT_EQ(d.attackName, "");
  // The recoil id comes before the hit position and the attack name is last. Every value differs
  // from its default except the sender, so a swapped or dropped one shows.
  const Damage e(7, true, true, nullptr, 3, {1, 2, 3}, "Punch");
  const Damage copy(e);
  // The copy goes through the same checks as the original, so a field left out of copying would
  // fail here.
  for (const Damage* x : {&e, &copy}) {
    EXPECT_EQ(x->value, 7);
    EXPECT_TRUE(x->ignoreDefense && x->activeRagdoll);
    EXPECT_EQ(x->recoil_id, 3);
    EXPECT_EQ(x->hitPosition, Vec3(1, 2, 3));
    EXPECT_EQ(x->attackName, "Punch");
  }
}

class ThirdPerson : public EngineTest {
 protected:
  SceneObject& ground() {
    SceneObject& g = scene().createObject("Ground");
    // The box is 1 high around y = -0.5, which puts its top at y = 0. A character 1.8 tall
    // therefore stands with its centre at 0.9.
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().size = {200, 1, 200};
    return g;
  }
  // Adds the controller before T, so T finds it, the tag and the position already in place. The
  // enemy tests tag the character to be hunted as Player.
  template <typename T>
  T& character(const char* name, Vec3 pos, const char* tag = "Untagged") {
    SceneObject& o = scene().createObject(name);
    o.setTag(tag);
    o.transform().setPosition(pos);
    o.addComponent<CharacterController>().height = 1.8f;
    return o.addComponent<T>();
  }
};

// Counts the messages a hit sends.
class HitProbe : public Behaviour {
  SHIFT_CLASS(HitProbe, Behaviour)
 public:
  void PlayHitSound() { ++sounds; }
  int sounds = 0;
};
// Hits reach the probe by message name, so the method has to be registered under exactly this
// name.
SHIFT_REGISTER(HitProbe) { r.method<&HitProbe::PlayHitSound>("PlayHitSound"); }

TEST_F(ThirdPerson, TakeDamageLowersHealthFeedsTheBarAndSendsTheHitMessages) {
  auto& c = character<CharacterBase>("Hero", {0, 1, 0});
  c.maxHealth = 50;
  c.healthRecoveryDelay = 2;
  auto& particles = c.object().addComponent<HitParticle>();
  SceneObject& barObject = scene().createObject("Bar", &c.object());
  auto& bar = barObject.addComponent<HealthBar>();
  auto& attacker = scene().createObject("Attacker").addComponent<HitProbe>();
  // The bar takes its starting value from the character during this frame; maxHealth must be set
  // before it.
  frames(1);
  EXPECT_FLOAT_EQ(bar.value, 50);
  struct Case {
    int value;
    float health;
    bool dead;
  } cases[] = {{0, 50, false}, {20, 30, false}, {30, 0, true}, {10, 0, true}};
  int hits = 0;
  for (const Case& k : cases) {
    // Clearing the delay each round shows whether the hit restarted it: a landed hit sets it to 2,
    // an ignored one leaves it at 0.
    c.currentHealthRecoveryDelay = 0;
    c.TakeDamage(Damage(k.value, false, false, &attacker.object(), 1, {1, 1.5f, 0}, "Kick"));
    EXPECT_FLOAT_EQ(c.currentHealth, k.health) << k.value;
    EXPECT_EQ(c.isDead, k.dead) << k.value;
    const bool ignored = k.dead && k.value == 10;  // a dead character ignores the hit
    // The hit of 0 counts as landed too: health stays at 50, yet the burst, the sound and the
    // delay all follow.
    if (!ignored) ++hits;
    EXPECT_FLOAT_EQ(c.currentHealthRecoveryDelay, ignored ? 0 : 2);
    EXPECT_EQ(particles.bursts(), hits);
    EXPECT_EQ(attacker.sounds, hits);
  }
  EXPECT_EQ(particles.lastHitName(), "Kick");
  EXPECT_FLOAT_EQ(bar.value, 0);
  // The counter adds up the landed hits, 0 + 20 + 30; the 10 dealt after death is not in it.
  EXPECT_FLOAT_EQ(bar.damageCounter, 50);
  frames(120);  // the running counter clears once the hits stop
  EXPECT_FLOAT_EQ(bar.damageCounter, 0);
}

TEST_F(ThirdPerson, AFloatingBarShrinksItsFillPartTowardItsLeftEndAndHidesItWhenEmpty) {
  auto& c = character<CharacterBase>("Thug", {0, 1, 0});
  c.maxHealth = 80;
  SceneObject& barObject = scene().createObject("Bar", &c.object());
  auto& bar = barObject.addComponent<HealthBar>();
  SceneObject& frame = scene().createObject("Frame", &barObject);
  SceneObject& fill = scene().createObject("Fill", &frame);
  // Uneven scales on the three axes reveal a bar that shrinks in more than its length.
  fill.transform().setLocalScale({1, 0.5f, 2});
  bar.fillBar = &fill;
  frames(1);
  struct Case {
    int damage;
    float scaleX;
    bool shown;
  } cases[] = {{0, 1, true}, {20, 0.75f, true}, {50, 0.125f, true}, {10, 0, false}, {30, 0, false}};
  // Health runs on from row to row: 80 - 20 = 60 gives 60 / 80 = 0.75, then 10 / 80 = 0.125, then
  // 0. The last row hits an empty bar, which must stay at 0 and hidden.
  for (const Case& k : cases) {
    // The damage goes to the bar directly, not through the character.
    bar.TakeDamage(static_cast<float>(k.damage));
    EXPECT_FLOAT_EQ(fill.transform().localScale().x, k.scaleX) << k.damage;
    EXPECT_FLOAT_EQ(fill.transform().localScale().z, 2) << "only the length changes";
    EXPECT_EQ(fill.activeSelf(), k.shown) << k.damage;
    EXPECT_EQ(frame.activeSelf(), k.shown) << "the empty frame hides too";
  }
  // The ratio 200 / 80 = 2.5 is held at 1, and refilling must show both the fill and the frame
  // that emptying hid.
  bar.setValues(200, 80);  // more than the maximum fills the bar, no further
  EXPECT_FLOAT_EQ(fill.transform().localScale().x, 1);
  EXPECT_TRUE(fill.activeSelf() && frame.activeSelf());
}

TEST_F(ThirdPerson, AHitBurstsAtTheHitWithoutMovingTheCharacterItStrikes) {
  // The burst's own particle system follows the hit; one on the character stays put with it.
  struct Case {
    bool ownSystem;
    Vec3 systemAfter;
  } cases[] = {{true, {0, 1.4f, 0}}, {false, {0, 0.9f, 0}}};
  for (const Case& k : cases) {
    auto& c = character<CharacterBase>("Thug", {0, 0.9f, 0});
    auto& burst = c.object().addComponent<HitParticle>();
    ParticleSystem* ps = nullptr;
    if (k.ownSystem) {
      SceneObject& sparks = scene().createObject("Sparks", &c.object());
      ps = &sparks.addComponent<ParticleSystem>();
      burst.particles = ps;
    } else {
      // This system shares the character's transform, so moving it to the hit would lift the
      // character from 0.9 to 1.4.
      ps = &c.object().addComponent<ParticleSystem>();
    }
    frames(1);
    // The hit lies at z = -1, but the expected places keep z = 0: a separate system takes only the
    // height from it.
    c.TakeDamage(Damage(5, false, false, nullptr, 1, {0, 1.4f, -1}, "Jab"));
    EXPECT_EQ(burst.bursts(), 1);
    EXPECT_NEAR(glm::length(ps->transform().position() - k.systemAfter), 0, 1e-4f) << k.ownSystem;
    EXPECT_NEAR(glm::length(c.transform().position() - Vec3(0, 0.9f, 0)), 0, 1e-4f) << "the thug stays on its feet";
    scene().destroy(c.object());
    frames(1);
  }
}

TEST_F(ThirdPerson, HealthRecoversAfterItsDelayAndARagdollHitThrowsTheCharacter) {
  auto& c = character<CharacterBase>("Hero", {0, 1, 0});
  c.healthRecovery = 10;
  c.healthRecoveryDelay = 1;
  frames(1);
  c.TakeDamage(Damage(30, false, true, nullptr, 1, {0, 1, 0}, ""));
  EXPECT_TRUE(c.ragdolled);
  // The controller is off while the character is thrown, and GetUp has to turn it on again.
  EXPECT_FALSE(c.object().getComponent<CharacterController>()->enabled());
  c.GetUp();
  EXPECT_FALSE(c.ragdolled);
  EXPECT_TRUE(c.object().getComponent<CharacterController>()->enabled());
  // Half a second, still inside the one-second delay, so health stays at 100 - 30 = 70.
  frames(30);
  EXPECT_FLOAT_EQ(c.currentHealth, 70);  // still waiting
  frames(60);
  // By now 90 frames have passed, half a second beyond the delay. At 10 a second that brings about
  // 5 points, so health is near 75.
  EXPECT_GT(c.currentHealth, 74);
  EXPECT_LE(c.currentHealth, 100);
}

TEST_F(ThirdPerson, AMeleeWeaponLandsItsHitThroughTakeDamageAndPlaysTheHitSound) {
  ground();
  SceneObject& fighter = scene().createObject("Fighter");
  fighter.transform().setPosition({0, 0.9f, 0});
  fighter.addComponent<CharacterController>().height = 1.8f;
  auto& fist = fighter.addComponent<MeleeWeapon>();
  fist.damage.value = 25;
  fist.strikeHeight = 0;
  // Ahead of the fighter, who is not turned and so faces +z.
  auto& victim = character<CharacterBase>("Victim", {0, 0.9f, 1.2f});
  frames(2);
  // Strike returns the character it hit, or null on a miss.
  EXPECT_EQ(fist.Strike(), &victim);
  EXPECT_FLOAT_EQ(victim.currentHealth, 75);
  EXPECT_EQ(fist.hitSoundsPlayed(), 1);
  victim.transform().setPosition({0, 0.9f, 5});
  frames(2);
  EXPECT_EQ(fist.Strike(), nullptr);  // out of reach
  // The miss must leave the count where the first strike put it.
  EXPECT_EQ(fist.hitSoundsPlayed(), 1);
}

TEST_F(ThirdPerson, TheEnemySensesChasesHitsAndDiesThenItsAIGoes) {
  ground();
  // The tag is how the enemy finds its prey, and 12 units is outside the sensing radius of 10 set
  // below.
  auto& player = character<CharacterBase>("Player", {0, 0.9f, 12}, "Player");
  auto& enemy = character<HumanoidEnemyAI>("Enemy", {0, 0.9f, 0});
  enemy.sensingRadius = 10;
  enemy.attackDamage.value = 10;
  enemy.deathAnimationLength = 1;
  frames(30);
  EXPECT_FALSE(enemy.currentTarget);  // 12 units away: out of its senses
  player.transform().setPosition({0, 0.9f, 8});
  frames(2);
  EXPECT_EQ(enemy.currentTarget.getOrNull(), &player.object());
  // Two frames are enough for the enemy to notice the player at 8 units and start the chase.
  EXPECT_EQ(enemy.state, HumanoidEnemyAI::State::Chase);
  // Four seconds for closing the gap of 8 units to under 2 and landing at least one hit.
  frames(240);
  EXPECT_EQ(enemy.state, HumanoidEnemyAI::State::Attack);
  EXPECT_LT(glm::length(enemy.transform().position() - player.transform().position()), 2);
  EXPECT_LT(player.currentHealth, 100);
  EXPECT_NEAR(enemy.transform().position().y, 0.9f, 0.1f);  // on the ground all along
  enemy.TakeDamage(Damage(100, false, false, nullptr, 1, {0, 1, 0}, ""));
  frames(1);
  EXPECT_EQ(enemy.state, HumanoidEnemyAI::State::Dead);
  // Recorded after the enemy has died, so any later drop would be a blow from a dead enemy.
  const float healthAtDeath = player.currentHealth;
  frames(30);
  EXPECT_FLOAT_EQ(player.currentHealth, healthAtDeath);  // the dead do not hit
  // Half of the one-second death animation has passed, and the AI component must still be there.
  EXPECT_NE(enemy.object().getComponent<HumanoidEnemyAI>(), nullptr);
  EXPECT_TRUE(enemy.object().getComponent<CharacterController>()->enabled());  // dying bodies still fall
  frames(40);  // past the death animation
  // The AI component has been removed, so the enemy reference must not be used any more; the
  // object is looked up by name instead.
  SceneObject& body = *scene().find("Enemy");
  EXPECT_EQ(body.getComponent<HumanoidEnemyAI>(), nullptr);
  EXPECT_FALSE(body.getComponent<CharacterController>()->enabled());  // the fallen block no one
}

TEST_F(ThirdPerson, TheHookRunsAtEveryTargetUpdateWhileEnabledAndCanTakeItOver) {
  auto& player = character<CharacterBase>("Player", {0, 0.9f, 3}, "Player");
  auto& enemy = character<HumanoidEnemyAI>("Enemy", {0, 0.9f, 0});
  SceneObject& screen = scene().createObject("Objective");
  screen.setActive(false);
  enemy.objectivescren = &screen;
  int calls = 0;
  // The hook is static and serves all enemies. Returning false lets the usual target update go on,
  // returning true replaces it.
  HumanoidEnemyAI::targetUpdateHook = [&](HumanoidEnemyAI& ai) {
    ++calls;
    if (ai.currentHealth > 0) return false;
    // Sending the enemy to where it already stands ends its walk.
    ai.setDestination(ai.transform().position());
    if (SceneObject* s = ai.objectivescren.getOrNull()) s->setActive(true);
    ai.currentTarget = nullptr;
    return true;
  };
  frames(10);
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(enemy.targetUpdates(), 10);
  // While the hook returns false, the usual search still finds the player.
  EXPECT_EQ(enemy.currentTarget.getOrNull(), &player.object());
  enemy.setEnabled(false);
  frames(5);
  // A disabled enemy makes no target updates, so the hook is not called either.
  EXPECT_EQ(calls, 10);
  enemy.setEnabled(true);
  // Set directly instead of through TakeDamage, so only the hook's own health check reacts.
  enemy.currentHealth = 0;  // exactly 0 counts as dead
  frames(3);
  EXPECT_EQ(calls, 13);
  // The player is still 3 units away; the target stays empty only because the hook returned true
  // and kept the usual search from running.
  EXPECT_FALSE(enemy.currentTarget);
  EXPECT_TRUE(screen.activeSelf());
}

class ThirdPersonCameraTest : public ThirdPerson {
 protected:
  ThirdPersonCamera& camera() { return scene().createObject("Camera").addComponent<ThirdPersonCamera>(); }
};

TEST_F(ThirdPersonCameraTest, TakesTheChosenPlayersRobotBeforeItsFirstFrame) {
  SceneObject& a = scene().createObject("RobotA");
  SceneObject& b = scene().createObject("RobotB");
  struct Case {
    int saved;
    int chosen;  // a saved number outside the list means its nearest entry
    SceneObject* expected;
    bool initialised;
  } cases[] = {{0, 0, &a, true}, {1, 1, &b, true}, {2, 2, nullptr, false}, {9, 2, nullptr, false}, {-4, 0, &a, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    // Saved before the camera exists, since the camera reads its choice on starting.
    engine.store().setInt("SelectedPlayer", c.saved);
    ThirdPersonCamera& cam = camera();
    // Valid numbers run from 0 to 2, so 9 becomes 2 and -4 becomes 0. Entry 2 is empty: it is kept
    // as the choice but leaves the camera without a target and not initialised.
    cam.playerTargets = {&a, &b, nullptr};
    frames(1);
    EXPECT_EQ(cam.selectedPlayer, c.chosen);
    EXPECT_EQ(cam.target.getOrNull(), c.expected);
    EXPECT_EQ(cam.initialised(), c.initialised);
  }
}

TEST_F(ThirdPersonCameraTest, OrbitsBehindZoomsAndStopsInFrontOfWalls) {
  SceneObject& robot = scene().createObject("Robot");
  robot.addComponent<CapsuleCollider>();
  ThirdPersonCamera& cam = camera();
  cam.target = &robot;
  cam.pitch = 0;
  cam.distance = 4;
  frames(2);
  // The camera circles a point 1.6 above the target. With no pitch it stays at that height, 4
  // units behind, and the robot's own collider does not pull it in.
  EXPECT_NEAR(glm::length(cam.transform().position() - Vec3(0, 1.6f, -4)), 0, 1e-3f);
  cam.Zoom(1);
  frames(1);
  EXPECT_NEAR(cam.currentDistance(), 2, 1e-3f);
  // Negative values zoom out, and a huge step ends exactly at the maximum.
  cam.Zoom(-100);
  EXPECT_FLOAT_EQ(cam.distance, cam.maxDistance);
  SceneObject& wall = scene().createObject("Wall");
  wall.transform().setPosition({0, 1.6f, -3});
  wall.addComponent<BoxCollider>().size = {10, 10, 0.2f};
  frames(2);
  // The wall is 0.2 thick around z = -3, so its near face is 2.9 from the pivot; the camera stops
  // clipOffset short of it.
  EXPECT_NEAR(cam.currentDistance(), 2.9f - cam.clipOffset, 1e-2f);
  EXPECT_GT(cam.transform().position().z, -3);
  // The wall lies across the z axis only, so a quarter turn leaves the line of sight free and the
  // full distance returns.
  cam.Orbit(90, 0);
  frames(1);
  EXPECT_NEAR(cam.currentDistance(), cam.maxDistance, 1e-2f);  // swung out of the wall's way
}

// The car's camera: a thick wall test keeps the view out of a wall that only grazes the line of
// sight, traffic does not pull it in, and after a wall it slides back out instead of jumping.
TEST_F(ThirdPersonCameraTest, AThickWallTestKeepsClearOfGrazingWallsIgnoresTrafficAndEasesBackOut) {
  SceneObject& car = scene().createObject("Car");
  car.addComponent<BoxCollider>();
  ThirdPersonCamera& cam = camera();
  cam.target = &car;
  cam.pitch = 0;
  cam.distance = 6;
  cam.maxDistance = 6;
  // A delay this long keeps the camera from recentering by itself during the test.
  cam.recenterDelay = 1000;
  // A wall whose face runs along the line of sight, 0.3 to its left: a thin ray misses it.
  SceneObject& wall = scene().createObject("Wall");
  wall.transform().setPosition({-1.3f, 1.6f, -4});
  // The box spans x from -2.3 to -0.3 and z from -5 to -3, so a wide enough test meets its corner
  // 3 units back.
  wall.addComponent<BoxCollider>().size = {2, 4, 2};
  // A car of the traffic crossing between, 0.55 to the right and moving.
  SceneObject& traffic = scene().createObject("Traffic");
  traffic.transform().setPosition({0.55f, 1.6f, -2});
  // Its near side is 0.35 from the line of sight and its front 1.8 from the pivot, so a radius of
  // 0.4 reaches it before the wall.
  traffic.addComponent<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
  traffic.addComponent<Rigidbody>().useGravity = false;
  struct Case {
    const char* what;
    float radius;
    bool staticOnly;
    float distance;  // from the pivot
  } cases[] = {
      {"a thin ray misses the wall and the traffic", 0, false, 6},
      {"a thick test finds the wall's corner", 0.4f, true, 3 - 0.2f},
      {"and without leaving moving bodies out, the traffic first", 0.4f, false, 1.8f - 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cam.clipRadius = c.radius;
    // With this on, the traffic's Rigidbody leaves it out of the test, while the wall, which has
    // none, still counts.
    cam.clipStaticOnly = c.staticOnly;
    // The traffic can move while frames run, so each round puts it back.
    traffic.transform().setPosition({0.55f, 1.6f, -2});
    frames(1);
    EXPECT_NEAR(cam.standingDistance, c.distance, 2e-2f);
  }
  // Back out at 4 units a second once the wall is gone, never past the free distance.
  cam.clipStaticOnly = true;
  // The last case left the camera at 1.6, held in by the traffic. Ignoring moving bodies frees it,
  // and the way out is now limited in speed.
  cam.clipReturnSpeed = 4;
  frames(1);
  EXPECT_NEAR(cam.standingDistance, 1.6f + 4.0f / 60, 1e-2f);  // past the traffic, easing out
  // Thirty frames allow 2 units of travel, more than the 1.2 needed, so it is the wall that stops
  // the camera at 2.8.
  frames(30);
  ASSERT_NEAR(cam.standingDistance, 2.8f, 2e-2f);  // and held by the wall
  wall.setActive(false);
  // A quarter of a second at 4 units a second gives 1 unit.
  frames(15);
  EXPECT_NEAR(cam.standingDistance, 2.8f + 1.0f, 0.1f);
  // The remaining 2.2 units take about 33 frames, so the rest of the time shows that the camera
  // does not overshoot 6.
  frames(60);
  EXPECT_NEAR(cam.standingDistance, 6, 1e-3f);
  // The reported distance must also be the real one between the camera and its pivot.
  EXPECT_NEAR(glm::length(cam.transform().position() - cam.pivot()), 6, 1e-3f);
  // Coming in again is at once.
  wall.setActive(true);
  // A single frame covers the way from 6 to 2.8, so the return speed does not limit moving in.
  frames(1);
  EXPECT_NEAR(cam.standingDistance, 2.8f, 2e-2f);
  // A roof low over the line of sight (its underside 0.3 above it) holds the camera under it.
  wall.setActive(false);
  cam.clipReturnSpeed = 0;
  SceneObject& roof = scene().createObject("Roof");
  // The roof is 1 thick, hence the extra 0.5 to its centre, and spans z from -9 to -3. Its gap of
  // 0.3 is less than the radius of 0.4, so the test meets its edge 3 units back.
  roof.transform().setPosition({0, 1.6f + 0.3f + 0.5f, -6});
  roof.addComponent<BoxCollider>().size = {6, 1, 6};
  frames(1);
  EXPECT_NEAR(cam.standingDistance, 3 - 0.2f, 2e-2f);
}

}  // namespace
}  // namespace shift::testing

// The guided missile: whom it locks onto, the lock cone and range, the countdown that nothing
// cancels, contact detonation, the single explosion, and steering toward a locked target.
#include "game/submarine/MissileController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/submarine/TorpedoTarget.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::MissileController;
using State = MissileController::MissileState;
using game::TorpedoTarget;

// Follows one missile through Locked, SelfDestructing and Destroyed, counting explosions by the
// "Blast" tag. Each test places a target or none, builds a missile at rest and runs frames; the
// first frame picks the target and tests the lock. Losing the lock starts a countdown, and either
// its end or a contact detonates the missile once. Waits are checked in frames of 1/60 s, so the
// fixture's lifetime of 1 is 60 frames and its trail fade of 0.5 is 30.
class MissileControllerTest : public EngineTest {
 protected:
  // The blast original lives in its own scene, so blasts(), which searches the test's scene,
  // counts only spawned copies.
  MissileControllerTest() {
    SceneObject& blast = templates.createObject("Blast");
    blast.setTag("Blast");
    blastTemplate = std::make_unique<Template>("Blast", &blast);
  }
  // A target with the tag "Player", far off the missile's path unless placed.
  TorpedoTarget& player(const Vec3& at) {
    // With 1000 hit points the target outlasts a hit of 25, so it does not vanish in the middle of
    // a test.
    SceneObject& o = scene().createObject("Submarine");
    o.setTag("Player");
    o.transform().setPosition(at);
    TorpedoTarget& t = o.addComponent<TorpedoTarget>();
    t.startingHpValue = 1000;
    return t;
  }
  MissileController& missile(const Vec3& at = Vec3(0)) {
    SceneObject& o = scene().createObject("Missile");
    // Kept inactive while it is put together, so the controller does not start before its body,
    // exhaust and limits are set.
    o.setActive(false);
    o.transform().setPosition(at);
    auto& body = o.addComponent<Rigidbody>();
    body.useGravity = false;
    SceneObject& exhaust = scene().createObject("Exhaust", &o);
    exhaust.addComponent<ParticleSystem>();
    SceneObject& b = scene().createObject("Body", &o);
    MissileController& m = o.addComponent<MissileController>();
    m.body = &b;
    m.exhaustParticleSystem = exhaust.getComponent<ParticleSystem>();
    m.range = 100;
    m.maxLockAngle = 45;
    m.noLockLifetime = 1;
    m.waitForTrailFade = 0.5f;
    // Without thrust or gravity the missile stays where a test puts it, so distances and angles
    // hold exactly.
    m.thrust = 0;
    m.damageEnergy = 25;
    m.hitEffect = TemplateRef(blastTemplate.get());
    o.setActive(true);
    return m;
  }
  int blasts() { return static_cast<int>(scene().findObjectsWithTag("Blast").size()); }

  // Declared before blastTemplate so that it is destroyed after it; the template was made from an
  // object in this scene.
  Scene templates{"Templates", -1, false};
  std::unique_ptr<Template> blastTemplate;
};

TEST_F(MissileControllerTest, WithoutAPlayerItCountsDownAndDetonatesOnce) {
  MissileController& m = missile();
  frames(1);
  EXPECT_EQ(m.missileState, State::SelfDestructing) << "the first lock test fails";
  // One frame has already run, so this reaches frame 59, just short of the 60 frame countdown; the
  // three frames below carry it past the end.
  frames(58);
  EXPECT_EQ(blasts(), 0);
  frames(3);
  EXPECT_EQ(m.missileState, State::Destroyed);
  EXPECT_EQ(blasts(), 1);
  EXPECT_FALSE(m.body->activeSelf());
  // 40 frames outlast the 30 that the trail needs to fade.
  frames(40);
  EXPECT_FALSE(m.object().activeSelf()) << "deactivated once the trail faded";
  EXPECT_EQ(blasts(), 1);
}

TEST_F(MissileControllerTest, TheLockHoldsUpToTheAngleAndRangeInclusive) {
  struct Case {
    const char* what;
    Vec3 at;
    bool holds;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 50}, true},
      {"exactly at the range", {0, 0, 100}, true},
      {"beyond the range", {0, 0, 100.5f}, false},
      {"exactly at the lock angle", {30, 0, 30}, true},
      {"outside the lock angle", {31, 0, 30}, false},
      {"behind", {0, 0, -10}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TorpedoTarget& t = player(c.at);
    MissileController& m = missile();
    // The rounded angle may differ slightly from 45, so the limit is computed the same way and the
    // case at 30, 30 compares equal. 31, 30 is about 45.9 degrees and falls outside. No frame has
    // run yet, so the new limit applies to the first lock test.
    m.maxLockAngle = math::angle(Vec3(0, 0, 1), Vec3(30, 0, 30));  // the float the test at 30, 30 computes
    frames(1);
    // The target is found even in cases where the lock fails; finding it and holding it are
    // separate steps.
    EXPECT_EQ(m.target() == &t, true) << "the target is the ITrackable tagged Player";
    EXPECT_EQ(m.missileState == State::Locked, c.holds);
    // Both go before the next case, or its missile could find the old object tagged Player.
    scene().destroy(t.object());
    scene().destroy(m.object());
    frames(1);
  }
}

TEST_F(MissileControllerTest, ALostLockIsNotRegainedAndAnInactiveTargetLosesIt) {
  TorpedoTarget& t = player({0, 0, 50});
  MissileController& m = missile();
  frames(1);
  ASSERT_EQ(m.missileState, State::Locked);
  t.object().setActive(false);
  frames(1);
  EXPECT_EQ(m.missileState, State::SelfDestructing);
  // The target is back in range and dead ahead, so only the rule against regaining a lock keeps
  // the countdown going.
  t.object().setActive(true);
  frames(30);
  EXPECT_EQ(m.missileState, State::SelfDestructing) << "the countdown is not cancelled";
  // With the 30 frames above this makes 65, past the 60 of the countdown.
  frames(35);
  EXPECT_EQ(m.missileState, State::Destroyed);
  EXPECT_EQ(blasts(), 1);
}

TEST_F(MissileControllerTest, AContactDuringTheCountdownDetonatesAtOnceAndOnlyOnce) {
  SceneObject& wall = scene().createObject("Wall");
  // The wall has no Player tag, so the missile counts down although the wall stands right ahead of
  // it.
  wall.transform().setPosition({0, 0, 5});
  wall.addComponent<BoxCollider>().size = {4, 4, 0.2f};
  TorpedoTarget& root = wall.addComponent<TorpedoTarget>();
  root.startingHpValue = 100;
  MissileController& m = missile();
  frames(2);
  ASSERT_EQ(m.missileState, State::SelfDestructing);
  // Jumps from 0 to 8, beyond the wall's 4.9 to 5.1, so the contact has to be found along the path
  // and not by overlap at the end.
  m.transform().setPosition({0, 0, 8});
  frames(1);
  EXPECT_EQ(m.missileState, State::Destroyed);
  EXPECT_EQ(blasts(), 1);
  EXPECT_NEAR(root.hpValue, 75, 1e-4f) << "the hit's IDamageable took damageEnergy";
  // 1.5 s, longer than what was left of the countdown.
  frames(90);
  EXPECT_EQ(blasts(), 1) << "the countdown's end spawns no second explosion";
}

TEST_F(MissileControllerTest, AVeryShortWaitDetonatesWithoutACountdown) {
  struct Case {
    float wait;
    State afterFirstFrame;
  };
  // 1e-4 is the longest wait that skips the countdown. 2e-4 is far shorter than a frame, yet it
  // still goes through SelfDestructing first.
  for (const Case c : {Case{1e-4f, State::Destroyed}, Case{0, State::Destroyed}, Case{2e-4f, State::SelfDestructing}}) {
    SCOPED_TRACE(c.wait);
    MissileController& m = missile();
    m.noLockLifetime = c.wait;
    frames(1);
    EXPECT_EQ(m.missileState, c.afterFirstFrame);
    scene().destroy(m.object());
    frames(2);
  }
}

TEST_F(MissileControllerTest, ALockedMissileSteersTowardItsTargetWithTheSceneGains) {
  struct Case {
    float p;
    bool turns;
  };
  for (const Case c : {Case{0, false}, Case{0.05f, true}}) {
    SCOPED_TRACE(c.p);
    // The target starts about 34 degrees off the nose, which leaves room for the turn of more than
    // 10 degrees expected below.
    TorpedoTarget& t = player({40, 0, 60});
    MissileController& m = missile();
    m.range = 1000;
    m.maxLockAngle = 90;
    m.thrust = 5;
    m.maxTurningTorques = Vec3(2);
    m.steeringAngleThreshold = 10;
    m.steeringP = c.p;
    m.steeringD = 0.5f;
    const float before = math::angle(m.transform().forward(), t.transform().position() - m.transform().position());
    frames(60);
    const float after = math::angle(m.transform().forward(), t.transform().position() - m.transform().position());
    // Thrust moves the missile and so shifts the angle a little even without steering; the margin
    // of 10 degrees separates that drift from a real turn.
    EXPECT_EQ(after < before - 10, c.turns) << before << " -> " << after;
    EXPECT_EQ(m.missileState, State::Locked);
    scene().destroy(t.object());
    scene().destroy(m.object());
    frames(1);
  }
}

}  // namespace
}  // namespace shift::testing

// The enemy robot: constant-speed gravity, punching from 10 units in, chasing beyond, hits that
// count only while the player's punch is active, and death on the third counted hit.
#include "game/missions/EnemyAI.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/state/SavedKeys.h"
#include "platform/anim/Animator.h"
#include "platform/kit/CharacterBase.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/store/Store.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::EnemyAI;

// Frames of 0.03 s, so that the 0.1 s hit window never ends exactly on a frame.
constexpr double kFrame = 0.03;

AnimatorController enemyController() {
  AnimatorController c;
  c.name = "Enemy";
  for (const char* b : {"Punch", "GetHit", "Dead"}) c.parameters.push_back({b});
  c.states.push_back({"Idle"});
  return c;
}

// An enemy robot standing on the ground at the origin, facing +z, the player's car somewhere
// and the player's robot to touch.
class EnemyAITest : public PhysicsTest {
 protected:
  EnemyAITest() {
    ground();
    target = &scene().createObject("PlayerCarRoot");
    target->setTag("PlayerCar");
    target->transform().setPosition({0, 1, 9.5f});
    playerRobot = &scene().createObject("Robot");
    playerRobot->setTag("Player");
    enemy = &inactive("EnemyRobot");
    enemy->setTag("Enemy");
    enemy->transform().setPosition({0, 1.05f, 0});
    controller = &enemy->addComponent<CharacterController>();
    animator = &enemy->addComponent<Animator>();
    animator->setController(&animData);
    ai = &enemy->addComponent<EnemyAI>();
    ai->Speed = 2;
    ai->RotationDamping = 5;
    enemy->setActive(true);
    frames(10, kFrame);  // settles on the ground, punching at 9.5 units
  }
  ~EnemyAITest() override { engine.store().setInt(game::keys::PlayerHit, 0); }

  void setPlayerHit(int v) { engine.store().setInt(game::keys::PlayerHit, v); }
  bool param(std::string_view name) const { return animator->GetBool(name); }
  // Puts the target d units straight ahead, at the robot's own height.
  void targetAhead(float d) {
    const Vec3 p = enemy->transform().position();
    target->transform().setPosition({p.x, p.y, p.z + d});
  }
  // What the character controller reports after touching `other` in a move.
  void touch(SceneObject& other) {
    ControllerColliderHit hit;
    hit.controller = controller;
    hit.object = &other;
    ai->OnControllerColliderHit(hit);
  }

  AnimatorController animData = enemyController();
  SceneObject* target = nullptr;
  SceneObject* playerRobot = nullptr;
  SceneObject* enemy = nullptr;
  CharacterController* controller = nullptr;
  Animator* animator = nullptr;
  EnemyAI* ai = nullptr;
};

TEST_F(EnemyAITest, TakesThePlayersCarAsItsTargetAndItsOwnParts) {
  EXPECT_EQ(ai->Player.getOrNull(), target);
  EXPECT_EQ(ai->myController.getOrNull(), controller);
  EXPECT_EQ(ai->MyAnimator.getOrNull(), animator);
  EXPECT_TRUE(controller->isGrounded());
  EXPECT_FLOAT_EQ(ai->MoveVector.y, -0.5f);
  EXPECT_EQ(ai->DeadSTate, 3);
}

TEST_F(EnemyAITest, PunchesFromNineToTenUnitsChasesBeyondAndKeepsItsPunchCloserIn) {
  struct Case {
    float distance;
    bool punchBefore;
    bool punchAfter;
    bool chases;
  };
  const Case cases[] = {
      {9.0f, false, true, false},  {10.0f, false, true, false}, {9.5f, false, true, false},
      {10.05f, true, false, true}, {30.0f, true, false, true},
      {8.99f, true, true, false},  {2.0f, false, false, false},  // closer in: the punch stays as it was
  };
  for (const Case& c : cases) {
    animator->SetBool("Punch", c.punchBefore);
    // Turned a little away, so that a chasing frame shows its turn toward the target.
    enemy->transform().setRotation(math::euler(0, 20, 0));
    targetAhead(c.distance);
    const Vec3 before = enemy->transform().position();
    const Vec3 facingBefore = enemy->transform().forward();
    frames(1, kFrame);
    EXPECT_NEAR(ai->Distance, c.distance, 1e-3f) << c.distance;
    EXPECT_EQ(param("Punch"), c.punchAfter) << c.distance;
    const Vec3 after = enemy->transform().position();
    const float walked = glm::length(Vec3(after.x - before.x, 0, after.z - before.z));
    EXPECT_NEAR(walked, c.chases ? 2 * kFrame : 0.0f, 1e-3f) << c.distance;
    EXPECT_EQ(math::angle(facingBefore, enemy->transform().forward()) > 0.5f, c.chases) << c.distance;
    enemy->transform().setPosition(before);
  }
}

TEST_F(EnemyAITest, ChasingWalksAlongItsOwnForwardAndTurnsTowardTheTarget) {
  target->transform().setPosition({20, 1, 20});
  const float startAngle = math::angle(enemy->transform().forward(), glm::normalize(Vec3(20, 0, 20)));
  frames(1, kFrame);
  const Vec3 moved = enemy->transform().position();
  // The first step goes straight ahead (+z); the turn toward the target follows it.
  EXPECT_NEAR(moved.z, 2 * kFrame, 1e-3f);
  EXPECT_NEAR(moved.x, 0, 1e-3f);
  frames(60, kFrame);
  const Vec3 toTarget = glm::normalize(target->transform().position() - enemy->transform().position());
  EXPECT_LT(math::angle(enemy->transform().forward(), toTarget), startAngle);
}

TEST_F(EnemyAITest, FallsAtAConstantTwelveUnitsASecondInTheAir) {
  enemy->transform().setPosition({50, 40, 0});
  // The target falls along, 9.5 units ahead, so the robot neither chases nor turns.
  target->transform().setParent(&enemy->transform());
  target->transform().setLocalPosition({0, 0, 9.5f});
  frames(1, kFrame);
  const float y0 = enemy->transform().position().y;
  frames(10, kFrame);
  EXPECT_FALSE(controller->isGrounded());
  EXPECT_FLOAT_EQ(ai->MoveVector.y, -12.0f);
  EXPECT_NEAR(y0 - enemy->transform().position().y, 12 * 10 * kFrame, 1e-3f);
}

TEST_F(EnemyAITest, ATouchCountsOnlyFromThePlayersRobotWhileItsPunchIsActive) {
  SceneObject& car = scene().createObject("Car");
  car.setTag("PlayerCar");
  struct Case {
    const char* what;
    SceneObject* touched;
    int playerHit;
    bool hit;
  };
  const Case cases[] = {
      {"the robot, punching", playerRobot, 1, true},
      {"the robot, not punching", playerRobot, 0, false},
      {"the robot, an unexpected PlayerHit", playerRobot, 2, false},
      {"another object, while punching", &car, 1, false},
  };
  for (const Case& c : cases) {
    setPlayerHit(c.playerHit);
    frames(1, kFrame);  // the robot reads the key in its frame
    EXPECT_EQ(ai->playerHits, c.playerHit) << c.what;
    touch(*c.touched);
    EXPECT_EQ(param("GetHit"), c.hit) << c.what;
    EXPECT_EQ(ai->IsInvoking("DisableGetHit"), c.hit) << c.what;
    frames(5, kFrame);  // the hit window is over
    EXPECT_FALSE(param("GetHit")) << c.what;
    EXPECT_EQ(ai->DeadCount, c.hit ? 1 : 0) << c.what;
    ai->DeadCount = 0;
  }
}

TEST_F(EnemyAITest, EachHitEndsItsReactionUntilTheThirdKills) {
  setPlayerHit(1);
  frames(1, kFrame);
  struct Step {
    int deadCount;
    bool dead;
    bool getHit;
  };
  const Step steps[] = {{1, false, false}, {2, false, false}, {3, true, true}};
  for (const Step& s : steps) {
    touch(*playerRobot);
    EXPECT_TRUE(param("GetHit"));
    frames(4, kFrame);
    EXPECT_EQ(ai->DeadCount, s.deadCount);
    EXPECT_EQ(ai->IsDead, s.dead);
    EXPECT_EQ(param("Dead"), s.dead);
    EXPECT_EQ(param("GetHit"), s.getHit) << "a dead robot keeps its hit reaction";
  }
}

TEST_F(EnemyAITest, TouchingThePlayerInThreeFramesOfOnePunchKills) {
  setPlayerHit(1);
  frames(1, kFrame);
  for (int f = 0; f < 3; ++f) {  // 0.06 s, inside one punch window
    touch(*playerRobot);
    frames(1, kFrame);
  }
  setPlayerHit(0);
  frames(4, kFrame);
  EXPECT_EQ(ai->DeadCount, 3);
  EXPECT_TRUE(ai->IsDead);
  EXPECT_TRUE(param("Dead"));
}

TEST_F(EnemyAITest, ADeadRobotNeitherMovesTurnsFallsNorTakesHits) {
  setPlayerHit(1);
  frames(1, kFrame);
  for (int i = 0; i < 3; ++i) {  // three punches, each hit ending before the next
    touch(*playerRobot);
    frames(4, kFrame);
  }
  ASSERT_TRUE(ai->IsDead);

  enemy->transform().setPosition({0, 30, 0});  // in the air: a live robot would fall
  const Vec3 at = enemy->transform().position();
  const Quat facing = enemy->transform().rotation();
  target->transform().setPosition({40, 1, 40});  // far away: a live robot would chase and turn
  animator->SetBool("Punch", true);
  touch(*playerRobot);
  frames(30, kFrame);
  EXPECT_EQ(enemy->transform().position(), at);
  EXPECT_EQ(enemy->transform().rotation(), facing);
  EXPECT_TRUE(param("Punch"));
  EXPECT_TRUE(param("GetHit"));
  EXPECT_EQ(ai->DeadCount, 3) << "a dead robot ignores contacts";
}

TEST_F(EnemyAITest, HitsScheduledBeforeDeathStillCountAfterIt) {
  setPlayerHit(1);
  frames(1, kFrame);
  for (int i = 0; i < 5; ++i) touch(*playerRobot);
  frames(4, kFrame);
  EXPECT_TRUE(ai->IsDead);
  EXPECT_EQ(ai->DeadCount, 5);
  EXPECT_TRUE(param("Dead"));
  // The first two calls of the same frame ended the reaction before the third killed.
  EXPECT_FALSE(param("GetHit"));
}

TEST_F(EnemyAITest, APunchThatStruckItCountsLikeATouchAndNothingOnceDead) {
  ai->TakePunch();
  EXPECT_TRUE(param("GetHit"));
  frames(4, kFrame);
  EXPECT_EQ(ai->DeadCount, 1);
  EXPECT_FALSE(param("GetHit"));
  ai->TakePunch();
  ai->TakePunch();
  frames(4, kFrame);
  EXPECT_TRUE(ai->IsDead);
  ai->TakePunch();
  frames(4, kFrame);
  EXPECT_EQ(ai->DeadCount, 3);
}

TEST_F(EnemyAITest, WithBlowDamageItHitsThePlayerInReachAfterAWindUpAndThenEveryInterval) {
  auto& health = playerRobot->addComponent<CharacterBase>();
  health.maxHealth = health.currentHealth = 100;
  ai->blowDamage = 10;
  ai->blowReach = 2.5f;
  ai->blowInterval = 1;
  targetAhead(5);
  frames(100, kFrame);
  EXPECT_EQ(health.currentHealth, 100.0f) << "out of reach";
  targetAhead(2);
  frames(10, kFrame);  // 0.3 s: still winding up
  EXPECT_EQ(health.currentHealth, 100.0f);
  frames(15, kFrame);  // 0.75 s in
  EXPECT_EQ(health.currentHealth, 90.0f);
  frames(34, kFrame);  // 1.77 s in: the second blow came 1 s after the first
  EXPECT_EQ(health.currentHealth, 80.0f);
  EXPECT_EQ(ai->blowsLanded, 2);
  ai->IsDead = true;
  frames(100, kFrame);
  EXPECT_EQ(health.currentHealth, 80.0f) << "a dead robot hits nobody";
}

TEST_F(EnemyAITest, CloserThresholdsBringItUpToArmsLength) {
  ai->punchDistance = 1.5f;
  ai->chaseDistance = 1.8f;
  targetAhead(6);
  frames(120, kFrame);  // 3.6 s at 2 units a second: it walks the 4.2 units and stops
  const float d = glm::distance(target->transform().position(), enemy->transform().position());
  EXPECT_LE(d, 1.8f);
  EXPECT_GE(d, 1.5f);
  EXPECT_TRUE(param("Punch"));
}

TEST_F(EnemyAITest, ALongFrameDoesNotCarryTheChasePastWhereItStops) {
  ai->Speed = 30;
  targetAhead(12);
  frames(1, 1.0 / 3);  // 10 units of walking in one frame, with 3 to go to its punching distance
  EXPECT_NEAR(glm::distance(target->transform().position(), enemy->transform().position()), 9.0f, 0.05f);
}

TEST_F(EnemyAITest, WithoutBlowDamageItNeverHurtsThePlayer) {
  auto& health = playerRobot->addComponent<CharacterBase>();
  targetAhead(1);
  frames(200, kFrame);
  EXPECT_EQ(health.currentHealth, health.maxHealth);
  EXPECT_EQ(ai->blowsLanded, 0);
}

TEST_F(EnemyAITest, WithoutThePlayersCarItOnlyFallsAndTheMissingTargetIsLogged) {
  SceneObject& lone = inactive("LoneEnemy");
  lone.transform().setPosition({80, 20, 0});
  lone.addComponent<CharacterController>();
  lone.addComponent<Animator>().setController(&animData);
  auto& loneAi = lone.addComponent<EnemyAI>();
  scene().destroy(*target);
  frames(1, kFrame);
  lone.setActive(true);
  frames(1, kFrame);
  const Vec3 start = lone.transform().position();
  frames(5, kFrame);
  EXPECT_FALSE(loneAi.Player.isSet());
  EXPECT_NEAR(start.y - lone.transform().position().y, 12 * 5 * kFrame, 1e-3f);
  EXPECT_FLOAT_EQ(lone.transform().position().x, start.x);
  EXPECT_FLOAT_EQ(lone.transform().position().z, start.z);
  EXPECT_EQ(loneAi.Distance, 0);
  EXPECT_TRUE(Log::contains("EnemyAI.Update on LoneEnemy"));
}

}  // namespace
}  // namespace shift::testing

// The game's step in the humanoid enemy AI: a living enemy is left to the package; a dead one
// counts its kill in "EnemiesCount", reveals the next step (child 1 of its parent) and its
// objective screen, stops, drops its target and removes the objective marker, once per death
// however many target updates its AI runs while it lies dead.
#include "game/missions/HumanoidDeathHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/kit/HumanoidEnemyAI.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::HumanoidDeathHook;

// Not zero, so a hook that set the count instead of adding to it would fail: the first death must
// give 5 + 1 = 6.
constexpr int kKilledBefore = 5;

// A squad: the enemy (AI and hook) as child 0, the hidden next step as child 1; the player in
// sensing range, an objective screen and the current objective's marker.
class HumanoidDeathHookTest : public EngineTest {
 protected:
  // Order matters here. The enemy is created under the squad before NextStep, which makes them
  // children 0 and 1, and the closing frame lets the AI run once before a test changes anything.
  HumanoidDeathHookTest() {
    engine.store().setInt("EnemiesCount", kKilledBefore);
    player = &scene().createObject("Player");
    player->setTag("Player");
    player->transform().setPosition({0, 0, 5});
    squad = &scene().createObject("Squad");
    ai = &enemy("Thug", *squad);
    next = &scene().createObject("NextStep", squad);
    next->setActive(false);
    screen = &scene().createObject("ObjectiveScreen");
    screen->setActive(false);
    ai->objectivescren = screen;
    scene().createObject("Item[Button](Clone)");
    frames(1);
  }
  // Builds the enemy inactive, so that the AI and its hook are both in place when the object first
  // becomes active. The returned reference is good only while the AI component exists.
  HumanoidEnemyAI& enemy(const char* name, SceneObject& parent) {
    SceneObject& o = scene().createObject(name, &parent);
    o.setActive(false);
    auto& a = o.addComponent<HumanoidEnemyAI>();
    a.attackDistance = 0;  // it never reaches the player: only the chase moves it
    o.addComponent<HumanoidDeathHook>();
    o.setActive(true);
    return a;
  }
  int killed() { return engine.store().getInt("EnemiesCount"); }
  // Counts log lines that start with "Die": rfind from position 0 can match only at the front, so
  // a "Die" further along a line is not counted.
  int dieLines() {
    const auto lines = Log::lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [](const std::string& l) { return l.rfind("Die", 0) == 0; }));
  }

  // Plain pointers to objects that live in the scene. A test that destroys one, or runs until the
  // dead AI is removed, must not use that pointer afterwards.
  SceneObject* player = nullptr;
  SceneObject* squad = nullptr;
  HumanoidEnemyAI* ai = nullptr;
  SceneObject* next = nullptr;
  SceneObject* screen = nullptr;
};

TEST_F(HumanoidDeathHookTest, ALivingEnemyIsLeftToThePackage) {
  frames(10);
  EXPECT_EQ(ai->currentTarget.getOrNull(), player);
  EXPECT_EQ(killed(), kKilledBefore);
  EXPECT_FALSE(next->activeSelf());
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_NE(scene().find("Item[Button](Clone)"), nullptr);
}

TEST_F(HumanoidDeathHookTest, OneDeathCountsOnceThoughTheDeadAIUpdatesManyTimes) {
  ai->currentHealth = 0;
  const int updatesBefore = ai->targetUpdates();
  frames(30);
  // Guards the test itself: a count of one proves nothing unless the dead AI really went on
  // updating, here at least once a frame.
  EXPECT_GE(ai->targetUpdates() - updatesBefore, 30);
  EXPECT_EQ(killed(), kKilledBefore + 1);
  EXPECT_EQ(dieLines(), 1);
  // The line carries the new total, 5 + 1.
  EXPECT_TRUE(Log::contains("Die6"));
  EXPECT_TRUE(next->activeSelf());
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_FALSE(ai->currentTarget);
  EXPECT_EQ(scene().find("Item[Button](Clone)"), nullptr);
  EXPECT_EQ(ai->state, HumanoidEnemyAI::State::Dead);
}

TEST_F(HumanoidDeathHookTest, TheNextStepShownAgainIsNotRevealedASecondTime) {
  ai->currentHealth = -3;
  frames(2);
  // Everything the death changed is put back by hand, with a fresh marker of the same name. If the
  // hook acted again in the next 20 frames, one of these would change.
  next->setActive(false);
  screen->setActive(false);
  scene().createObject("Item[Button](Clone)");
  frames(20);
  EXPECT_FALSE(next->activeSelf());
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_NE(scene().find("Item[Button](Clone)"), nullptr);
  EXPECT_EQ(killed(), kKilledBefore + 1);
}

TEST_F(HumanoidDeathHookTest, TheCountStaysAtOneAfterThePackageRemovesTheDeadAI) {
  ai->currentHealth = 0;
  // Taken while the AI still exists, because ai dangles once the component is removed. The object
  // outlives it and can be asked safely.
  SceneObject& body = ai->object();
  frames(60 * 4);  // past the 2.5 s death animation
  EXPECT_EQ(body.getComponent<HumanoidEnemyAI>(), nullptr);
  EXPECT_EQ(killed(), kKilledBefore + 1);
  EXPECT_EQ(dieLines(), 1);
}

TEST_F(HumanoidDeathHookTest, HealthAtOrBelowZeroIsDeathAndAnyHealthAboveIsNot) {
  struct Case {
    float health;
    bool dead;
  } cases[] = {{0.01f, false}, {1, false}, {0, true}, {-0.01f, true}, {-50, true}};
  for (const Case& c : cases) {
    ai->currentHealth = c.health;
    // A death drops the target, so each case needs it set again for the check below to mean
    // something.
    ai->currentTarget = player;
    const int before = killed();
    EXPECT_EQ(ai->object().getComponent<HumanoidDeathHook>()->OnTargetUpdate(*ai), c.dead) << c.health;
    EXPECT_EQ(killed() - before, c.dead ? 1 : 0) << c.health;
    EXPECT_EQ(static_cast<bool>(ai->currentTarget), !c.dead) << c.health;
    ai->currentHealth = 10;  // alive again between cases: the next fall is a new death
    // The hook learns of the recovery only through a call made with health above zero. Without it,
    // 0, -0.01 and -50 would be one long death, and the last two would add 0 instead of 1.
    ai->object().getComponent<HumanoidDeathHook>()->OnTargetUpdate(*ai);
  }
}

TEST_F(HumanoidDeathHookTest, ADeadEnemyStopsWhereItFell) {
  frames(20);  // chasing the player
  ai->currentHealth = 0;
  // Points the destination away from the enemy first, so the equality below can only come from the
  // hook. No frame runs in between, so the position cannot shift either.
  ai->destination = player->transform().position();
  auto* hook = ai->object().getComponent<HumanoidDeathHook>();
  EXPECT_TRUE(hook->OnTargetUpdate(*ai));
  EXPECT_EQ(ai->destination, ai->transform().position());
}

TEST_F(HumanoidDeathHookTest, WithoutAnObjectiveScreenTheRestStillHappens) {
  ai->objectivescren = nullptr;
  ai->currentHealth = 0;
  frames(5);
  EXPECT_TRUE(next->activeSelf());
  // The screen object still exists but the AI no longer refers to it, so it has to stay hidden.
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_EQ(killed(), kKilledBefore + 1);
  EXPECT_EQ(scene().find("Item[Button](Clone)"), nullptr);
}

TEST_F(HumanoidDeathHookTest, WithoutAMarkerTheKillStillCounts) {
  scene().destroy(*scene().find("Item[Button](Clone)"));
  // Lets the removal finish, so the enemy dies with no marker left to find.
  frames(1);
  ai->currentHealth = 0;
  frames(5);
  EXPECT_EQ(killed(), kKilledBefore + 1);
  EXPECT_TRUE(screen->activeSelf());
}

// Both enemies share the one stored count, 5 + 2 = 7, while the once-per-death memory and the
// revealed sibling belong to each enemy separately.
TEST_F(HumanoidDeathHookTest, EachOfTwoDeathsCountsAndRevealsItsOwnNextStep) {
  SceneObject& otherSquad = scene().createObject("OtherSquad");
  HumanoidEnemyAI& other = enemy("Bruiser", otherSquad);
  SceneObject& otherNext = scene().createObject("OtherNextStep", &otherSquad);
  otherNext.setActive(false);
  frames(1);
  ai->currentHealth = 0;
  other.currentHealth = -10;
  frames(20);
  EXPECT_EQ(killed(), kKilledBefore + 2);
  EXPECT_EQ(dieLines(), 2);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_TRUE(otherNext.activeSelf());
}

TEST_F(HumanoidDeathHookTest, ADeadEnemyWithoutASiblingStopsAtTheRevealOnceAndStillDies) {
  // Leaves the squad with child 0 only, so the lookup of child 1 fails.
  scene().destroy(*next);
  frames(1);
  ai->currentHealth = 0;
  const size_t before = Log::count();
  frames(30);
  EXPECT_EQ(killed(), kKilledBefore);  // the steps after the reveal did not run
  EXPECT_FALSE(screen->activeSelf());
  // The hook runs inside the AI's own update, so its failure is logged under the AI's name. One
  // line over 30 frames shows that a failed reveal is not tried again.
  EXPECT_TRUE(Log::contains("HumanoidEnemyAI.Update", before));
  EXPECT_EQ(Log::count(), before + 1);  // logged once, not at every update
  EXPECT_EQ(ai->state, HumanoidEnemyAI::State::Dead);
}

TEST_F(HumanoidDeathHookTest, AnEnemyAtTheRootStopsAtTheRevealToo) {
  // With no parent there is no child 1 to look up, so the death ends at the same step as with a
  // missing sibling, before the kill is counted.
  ai->object().transform().setParent(nullptr, true);
  ai->currentHealth = 0;
  const size_t before = Log::count();
  frames(5);
  EXPECT_EQ(killed(), kKilledBefore);
  EXPECT_TRUE(Log::contains("HumanoidEnemyAI.Update", before));
}

// Covers two ways of having no working hook: Loner never gets one, and the squad's enemy has its
// hook disabled. Both have a hidden sibling as child 1, so a wrongly run hook would have something
// to reveal.
TEST_F(HumanoidDeathHookTest, AnAIWithoutAnEnabledHookKeepsThePackagesOwnDeath) {
  SceneObject& loneSquad = scene().createObject("LoneSquad");
  SceneObject& lone = scene().createObject("Loner", &loneSquad);
  auto& plain = lone.addComponent<HumanoidEnemyAI>();
  SceneObject& loneNext = scene().createObject("LoneNext", &loneSquad);
  loneNext.setActive(false);
  ai->object().getComponent<HumanoidDeathHook>()->setEnabled(false);
  frames(1);
  plain.currentHealth = 0;
  ai->currentHealth = 0;
  frames(10);
  EXPECT_EQ(killed(), kKilledBefore);
  EXPECT_FALSE(loneNext.activeSelf());
  EXPECT_FALSE(next->activeSelf());
  EXPECT_EQ(plain.state, HumanoidEnemyAI::State::Dead);
}

}  // namespace
}  // namespace shift::testing

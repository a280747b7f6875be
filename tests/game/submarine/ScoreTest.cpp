// The mode's score from end to end: targets destroyed (TorpedoTarget), counted by GameManager,
// stored as "GamePoints", added to "Points" by the hull's death and shown by PointsManager; and
// GameManager's pause and upgrades menu.
#include <gtest/gtest.h>

#include "game/state/SavedKeys.h"
#include "game/submarine/GameManager.h"
#include "game/submarine/PointsManager.h"
#include "game/submarine/TorpedoTarget.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::GameManager;
using game::TorpedoTarget;
namespace keys = game::keys;

// Follows a point from a destroyed target to the label. A target's death records the kill under
// enemydie in the store; on the next frame GameManager adds it to its score, writes GamePoints and
// the label, and sets enemydie back to 0. Because the hand-over goes through the store, a frame
// must run between a kill and the checks on the score. Points holds the running total across
// games, which PointsManager displays.
class ScoreTest : public EngineTest {
 protected:
  // The labels and the menu are attached before the first frame, when the manager starts and fills
  // them in.
  ScoreTest() {
    pauseLabel = &scene().createObject("PauseLabel").addComponent<Text>();
    pointsLabel = &scene().createObject("Points").addComponent<Text>();
    menu = &scene().createObject("Upgrades");
    SceneObject& o = scene().createObject("GameManager");
    manager = &o.addComponent<GameManager>();
    manager->PauseText = pauseLabel;
    manager->Points = pointsLabel;
    manager->upgradesMenu = menu;
    frames(1);
  }
  // The time scale is static, so a test that stops while paused would otherwise freeze the ones
  // after it.
  ~ScoreTest() override { Time::setTimeScale(1); }
  Store& store() { return engine.store(); }
  TorpedoTarget& target(float hp = 10) {
    TorpedoTarget& t = scene().createObject("Target").addComponent<TorpedoTarget>();
    t.startingHpValue = hp;
    // The frame lets the target start and take its hit points from startingHpValue; kill() reads
    // hpValue and relies on this.
    frames(1);
    return t;
  }
  void kill(TorpedoTarget& t) { t.DoDamage(t.hpValue, Vec3(0), Vec3(0), true); }

  Text* pauseLabel = nullptr;
  Text* pointsLabel = nullptr;
  SceneObject* menu = nullptr;
  GameManager* manager = nullptr;
};

TEST_F(ScoreTest, AGameStartsFromNoPointsWithThePauseLabelAndTheMenuHidden) {
  EXPECT_EQ(store().getInt(keys::GamePoints), 0);
  EXPECT_EQ(pointsLabel->text, "Points : 0");
  EXPECT_EQ(pauseLabel->text, "Pause");
  EXPECT_FALSE(menu->activeSelf());
}

TEST_F(ScoreTest, ATargetSurvivesUntilItsHitPointsReachZero) {
  TorpedoTarget& t = target(10);
  // A Ref turns false once its object is destroyed, whereas the plain reference must not be used
  // after that.
  const Ref<SceneObject> ref = &t.object();
  t.DoDamage(6, Vec3(0), Vec3(0), true);
  frames(1);
  EXPECT_TRUE(ref);
  EXPECT_EQ(manager->score, 0);
  // 10 - 6 leaves 4, so this hit brings the target to exactly 0, which is enough to destroy it.
  t.DoDamage(4, Vec3(0), Vec3(0), true);
  frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(manager->score, 1);
}

TEST_F(ScoreTest, EveryDestroyedTargetCountsOnePoint) {
  struct Case {
    const char* what;
    std::vector<int> killsPerFrame;
    int points;
  };
  const Case cases[] = {
      {"three targets in three frames", {1, 1, 1}, 3},
      {"two targets in one frame", {2}, 2},
      {"five in one frame and one after", {5, 1}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting the manager again clears the score, so each case counts from 0.
    manager->Start();
    for (int kills : c.killsPerFrame) {
      std::vector<TorpedoTarget*> ts;
      for (int i = 0; i < kills; ++i) ts.push_back(&target());
      // Kills wait until all targets exist, because target() runs a frame itself and would
      // otherwise spread the kills over several frames.
      for (TorpedoTarget* t : ts) kill(*t);
      frames(1);
    }
    EXPECT_EQ(manager->score, c.points);
    EXPECT_EQ(store().getInt(keys::GamePoints), c.points);
    EXPECT_EQ(pointsLabel->text, "Points : " + std::to_string(c.points));
    // The kills are used up once counted; a value left here would be counted again on the next
    // frame.
    EXPECT_EQ(store().getInt(keys::enemydie), 0);
  }
}

TEST_F(ScoreTest, SeveralHitsOnADyingTargetInOneFrameCountItOnce) {
  TorpedoTarget& t = target(10);
  // The target stays in place until the frame ends, so all four hits reach it although the first
  // already takes its 10 points.
  for (int i = 0; i < 4; ++i) t.DoDamage(10, Vec3(0), Vec3(0), true);
  frames(1);
  EXPECT_EQ(manager->score, 1);
}

TEST_F(ScoreTest, AStoredOneStillMeansOnePointAndOtherValuesAreIgnored) {
  struct Case {
    int stored, points;
  };
  for (const Case c : {Case{1, 1}, Case{0, 0}, Case{-4, 0}}) {
    SCOPED_TRACE(c.stored);
    manager->Start();
    // Writes the stored value directly, without a target, to show how the manager reads it.
    store().setInt(keys::enemydie, c.stored);
    frames(1);
    EXPECT_EQ(manager->score, c.points);
  }
}

TEST_F(ScoreTest, ATargetAppearingLaterLeavesUncountedPointsAlone) {
  TorpedoTarget& first = target();
  // The kill is stored but not yet counted, since no frame has run since.
  kill(first);
  // A new target starts in the same frame, before the score counts.
  scene().createObject("Late").addComponent<TorpedoTarget>().startingHpValue = 10;
  // The late target's start must not clear the stored kill; if it did, the score would stay at 0.
  frames(2);
  EXPECT_EQ(manager->score, 1);
}

TEST_F(ScoreTest, TheTotalShownAfterAGameIncludesItsPoints) {
  store().setInt(keys::Points, 10);
  for (int i = 0; i < 3; ++i) {
    kill(target());
    frames(1);
  }
  ASSERT_EQ(store().getInt(keys::GamePoints), 3);
  // What the hull's death does with them (DamageControllerTest covers that it happens once).
  store().setInt(keys::Points, store().getInt(keys::Points) + store().getInt(keys::GamePoints));
  // Created only after the total has been stored, so that its first frame shows 10 + 3 = 13.
  Text& total = scene().createObject("Total").addComponent<Text>();
  total.object().addComponent<game::PointsManager>();
  frames(1);
  EXPECT_EQ(total.text, "Points : 13");
  manager->AddPoints(5);
  // AddPoints() goes straight to the stored total, 13 + 5, and not through the game's score.
  EXPECT_EQ(store().getInt(keys::Points), 18);
}

TEST_F(ScoreTest, PauseAndTheUpgradesMenuStopTimeAndRelabel) {
  struct Step {
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*call)(GameManager&);
    float timeScale;
    const char* label;
    bool menuShown;
  };
  // Each step continues from the one before. The menu is opened while the game is already paused,
  // so closing it restarts time while the label and isGamePaused still say paused.
  const Step steps[] = {
      {[](GameManager& g) { g.SwitchGameState(); }, 0, "Resume", false},
      {[](GameManager& g) { g.SwitchGameState(); }, 1, "Pause", false},
      {[](GameManager& g) { g.SwitchGameState(); }, 0, "Resume", false},
      {[](GameManager& g) { g.OpenUpgradesMenu(); }, 0, "Resume", true},
      {[](GameManager& g) { g.CloseUpgradesMenu(); }, 1, "Resume", false},  // resumed, the label untouched
  };
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    s.call(*manager);
    EXPECT_EQ(Time::timeScale(), s.timeScale);
    EXPECT_EQ(pauseLabel->text, s.label);
    EXPECT_EQ(menu->activeSelf(), s.menuShown);
  }
  EXPECT_TRUE(manager->isGamePaused) << "the menu does not change the pause state";
}

}  // namespace
}  // namespace shift::testing

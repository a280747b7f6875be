// The fight stage: it counts the robots put down, takes downed ones off the transformation's
// opponent lists and away after a while, stops the reinforcements once the placed robots are
// down, and reveals the next stage when nobody is left standing.
#include "game/missions/DefeatEnemiesStage.h"

#include <gtest/gtest.h>

#include "game/missions/EnemyAI.h"
#include "game/missions/EnemySpawner.h"
#include "game/missions/MissionZone.h"
#include "game/player/ShootScript.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::DefeatEnemiesStage;
using game::EnemyAI;

// Counts the calls a binding makes.
class StageProbe : public platform::Behaviour {
  SHIFT_CLASS(StageProbe, platform::Behaviour)

 public:
  int count = 0;
  void Hit() { ++count; }
};

// Bindings name their method as a string, so Hit has to be registered under that name before one
// can call it.
SHIFT_REGISTER(StageProbe) { r.method<&StageProbe::Hit>("Hit"); }

// Three placed robots with their car forms on the transformation's lists, a spawner, the next
// stage (hidden) and this stage's hint (shown). The robots' own behaviour is switched off: the
// stage only reads whether they are dead.
class DefeatEnemiesStageTest : public EngineTest {
 protected:
  // The stage's object stays inactive until its lists and references are filled, so it does not
  // start with half of them. The closing frame means every test begins with a stage that has
  // already seen three standing robots.
  DefeatEnemiesStageTest() {
    SceneObject& shootObject = scene().createObject("ShootScript");
    shoot = &shootObject.addComponent<game::ShootScript>();
    shoot->setEnabled(false);
    // The two lists run in parallel: entry i of the cars is the car form of entry i of the robots.
    // The stage has to keep them in step when it removes one.
    for (int i = 0; i < 3; ++i) {
      placed[i] = &robot("EnemyRobot" + std::to_string(i + 1));
      cars[i] = &scene().createObject("EnemyCar" + std::to_string(i + 1));
      cars[i]->setActive(false);
      shoot->EnemiesInScene.push_back(&placed[i]->object());
      shoot->EnemiesCars.push_back(cars[i]);
    }
    spawner = &scene().createObject("Spawner").addComponent<game::EnemySpawner>();
    spawner->timeSpawn = 1e6f;  // the test sends reinforcements by hand
    next = &scene().createObject("Checkpoint");
    next->setActive(false);
    hint = &scene().createObject("FightHint");
    status = &scene().createObject("Status").addComponent<Text>();
    SceneObject& stageObject = scene().createObject("Stage");
    stageObject.setActive(false);
    stage = &stageObject.addComponent<DefeatEnemiesStage>();
    for (EnemyAI* e : placed) stage->enemies.push_back(e);
    stage->spawner = spawner;
    stage->roster = shoot;
    stage->reveal.push_back(next);
    stage->conceal.push_back(hint);
    stage->status = status;
    // Three seconds is far longer than the few frames most tests run, so a downed robot is still
    // in the scene when they check it.
    stage->clearDelay = 3;
    probe = &scene().createObject("Probe");
    hits = &probe->addComponent<StageProbe>();
    stageObject.setActive(true);
    frames(1);
  }
  // With its own behaviour off, a robot's state changes only through the test or the stage. Robots
  // made here after the constructor are not added to the stage's list, so the stage has to find
  // them in the scene.
  EnemyAI& robot(const std::string& name) {
    SceneObject& o = scene().createObject(name);
    o.setTag("Enemy");
    auto& ai = o.addComponent<EnemyAI>();
    ai.setEnabled(false);
    return ai;
  }
  // A robot the spawner sent (the spawner copies its templates at the scene root).
  EnemyAI& reinforcement() { return robot("EnemyRobot(Clone)"); }

  game::ShootScript* shoot = nullptr;
  EnemyAI* placed[3] = {};
  SceneObject* cars[3] = {};
  game::EnemySpawner* spawner = nullptr;
  SceneObject* next = nullptr;
  SceneObject* hint = nullptr;
  Text* status = nullptr;
  DefeatEnemiesStage* stage = nullptr;
  SceneObject* probe = nullptr;
  StageProbe* hits = nullptr;
};

// One state of an endless fight and its expected outcome. The spawner runs until all three placed
// robots are down, whatever happened to the reinforcements; the fight is done when, beyond that,
// no reinforcement stands.
struct FightCase {
  const char* name;
  int placedDown;      // of the three placed robots
  int sentStanding;    // reinforcements still up
  int sentDown;        // reinforcements put down
  bool done;
  bool spawnerOn;
};

class DefeatEnemiesStageFight : public DefeatEnemiesStageTest, public ::testing::WithParamInterface<FightCase> {};

// With three placed robots down and one reinforcement standing, down is 3 and alive is 3 - 3 + 1 =
// 1: the spawner has stopped, but the next stage stays hidden. Once that count of standing robots
// is 0, the reveal and the hiding of the hint come together.
TEST_P(DefeatEnemiesStageFight, IsWonOnlyWhenThePlacedRobotsAndEveryReinforcementAreDown) {
  const FightCase& c = GetParam();
  for (int i = 0; i < c.sentStanding; ++i) reinforcement();
  for (int i = 0; i < c.sentDown; ++i) reinforcement().IsDead = true;
  for (int i = 0; i < c.placedDown; ++i) placed[i]->IsDead = true;
  frames(2);
  EXPECT_EQ(stage->down, c.placedDown + c.sentDown);
  EXPECT_EQ(stage->alive, 3 - c.placedDown + c.sentStanding);
  EXPECT_EQ(stage->done, c.done);
  EXPECT_EQ(next->activeSelf(), c.done);
  EXPECT_EQ(hint->activeSelf(), !c.done);
  EXPECT_EQ(spawner->Enabled, c.spawnerOn);
  // With no limit on reinforcements there is no total to show, so the text holds just the count.
  EXPECT_EQ(status->text, "ROBOTS DOWN  " + std::to_string(c.placedDown + c.sentDown));
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Fights, DefeatEnemiesStageFight,
    ::testing::Values(FightCase{"NobodyDown", 0, 0, 0, false, true},
                      FightCase{"TwoOfThreeDown", 2, 0, 0, false, true},
                      FightCase{"AllThreeDown", 3, 0, 0, true, false},
                      FightCase{"AllThreeDownButAReinforcementStands", 3, 1, 0, false, false},
                      FightCase{"AllThreeAndTheReinforcementsDown", 3, 0, 2, true, false},
                      FightCase{"ReinforcementsDownFirstKeepTheSpawnerGoing", 1, 0, 2, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

// The total is 3 placed robots plus 3 stated reinforcements, 6. The spawner stops when the third
// one has arrived, not when the placed robots are down. In the second step nobody is standing, yet
// the fight goes on because three robots are still to come.
TEST_F(DefeatEnemiesStageTest, AFiniteGoalCountsToItsTotalAndStopsTheSpawnerAtTheStatedReinforcements) {
  struct Step {
    const char* what;
    // This one is an increment, while the two counts after it are running totals: the steps share
    // one fight and build on each other.
    int send;        // reinforcements arriving now
    int downPlaced;  // placed robots down by now
    int downSent;    // of the reinforcements, down by now
    const char* status;
    bool spawnerOn;
    bool done;
  };
  const Step steps[] = {
      {"at the start", 0, 0, 0, "ROBOTS DOWN 0 / 6", true, false},
      {"the three placed down, nobody sent yet", 0, 3, 0, "ROBOTS DOWN 3 / 6", true, false},
      {"two sent", 2, 3, 0, "ROBOTS DOWN 3 / 6", true, false},
      {"the third sent: the spawner stops", 1, 3, 0, "ROBOTS DOWN 3 / 6", false, false},
      {"two of them down", 0, 3, 2, "ROBOTS DOWN 5 / 6", false, false},
      {"the last one down", 0, 3, 3, "ROBOTS DOWN 6 / 6", false, true},
  };
  // Changed after the stage's first frame, so the stage has to read the limit and the format
  // afresh while it runs.
  stage->reinforcements = 3;
  stage->statusFormat = "ROBOTS DOWN {} / {}";
  // The pointers stay usable for the whole test: six steps of two frames take 0.2 s, well inside
  // the 3 s clear delay.
  std::vector<EnemyAI*> sent;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (int i = 0; i < step.send; ++i) sent.push_back(&reinforcement());
    for (int i = 0; i < step.downPlaced; ++i) placed[i]->IsDead = true;
    for (int i = 0; i < step.downSent; ++i) sent[static_cast<size_t>(i)]->IsDead = true;
    frames(2);
    EXPECT_EQ(stage->total(), 6);
    EXPECT_EQ(status->text, step.status);
    EXPECT_EQ(spawner->Enabled, step.spawnerOn);
    EXPECT_EQ(stage->done, step.done);
  }
}

// The middle robot falls, so that closing the gap shows: entry 1 must afterwards be the third
// robot and the third car. Removing from one list alone, or at a wrong index, would pair a robot
// with another's car form.
TEST_F(DefeatEnemiesStageTest, ARobotDownLeavesTheOpponentListsWithItsCarFormAndBlocksNobody) {
  auto& body = placed[1]->object().addComponent<BoxCollider>();
  auto& standing = placed[0]->object().addComponent<BoxCollider>();
  placed[1]->IsDead = true;
  frames(1);
  EXPECT_FALSE(body.enabled());
  EXPECT_TRUE(standing.enabled());
  ASSERT_EQ(shoot->EnemiesInScene.count(), 2);
  ASSERT_EQ(shoot->EnemiesCars.count(), 2);
  EXPECT_EQ(shoot->EnemiesInScene.at(0).getOrNull(), &placed[0]->object());
  EXPECT_EQ(shoot->EnemiesCars.at(0).getOrNull(), cars[0]);
  EXPECT_EQ(shoot->EnemiesInScene.at(1).getOrNull(), &placed[2]->object());
  EXPECT_EQ(shoot->EnemiesCars.at(1).getOrNull(), cars[2]);
  frames(5);
  EXPECT_EQ(stage->down, 1);  // counted once, however long it lies there
}

// A delay of 0 clears the robot in the very frame that finds it down, a positive one after that
// many seconds, and a negative one never.
struct ClearCase {
  const char* name;
  float clearDelay;
  double secondsAfter;
  bool stillThere;
};

class DefeatEnemiesStageClearing : public DefeatEnemiesStageTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(DefeatEnemiesStageClearing, TakesADownedRobotAwayAfterTheClearDelay) {
  const ClearCase& c = GetParam();
  stage->clearDelay = c.clearDelay;
  EnemyAI& sent = reinforcement();
  frames(1);
  sent.IsDead = true;
  // This frame lets the stage notice the fall, and the delay counts from here. With a delay of 0
  // the robot must be gone by its end.
  frames(1);
  // The half rounds to the nearest frame instead of cutting a product that lands just under a
  // whole number. 2.9 s is 174 frames and 3.05 s is 183, on either side of the 180 frames in three
  // seconds.
  const int frameCount = static_cast<int>(c.secondsAfter * 60 + 0.5);
  frames(frameCount);
  // The robot is read after it was taken away, so this relies on the object still existing at that
  // point.
  EXPECT_EQ(sent.object().activeSelf(), c.stillThere);
  // The three placed robots still stand and carry the tag, so they make up the constant part of
  // the count.
  EXPECT_EQ(scene().countWithTag("Enemy"), 3 + (c.stillThere ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Delays, DefeatEnemiesStageClearing,
                         ::testing::Values(ClearCase{"AtOnce", 0, 0, false},
                                           ClearCase{"BeforeTheDelay", 3, 2.9, true},
                                           ClearCase{"AfterTheDelay", 3, 3.05, false},
                                           ClearCase{"NegativeKeepsItForGood", -1, 30, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DefeatEnemiesStageTest, RevealsTheNextStageAndArmsItsZoneOnceEvenIfItIsHiddenAgainLater) {
  auto& zone = scene().createObject("Zone").addComponent<game::MissionZone>();
  // Switched off first, so that finding it enabled later can only come from the stage's completion
  // call.
  zone.Disarm();
  stage->onComplete.push_back({&zone.object(), "Arm", {}});
  for (EnemyAI* e : placed) e->IsDead = true;
  frames(1);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_TRUE(zone.enabled());
  // Both effects are undone by hand while the fight is still won. They must stay undone, because
  // completing is a single event and not a state applied again each frame.
  next->setActive(false);
  zone.Disarm();
  frames(3);
  EXPECT_FALSE(next->activeSelf());
  EXPECT_FALSE(zone.enabled());
}

// Visits are calls to the stage's goal, endings the times its binding fires: none before the fight
// is won, and one at most after it.
struct GoalCase {
  const char* name;
  bool robotsDown;
  int visits;
  int endings;
};

class DefeatEnemiesStageGoal : public DefeatEnemiesStageTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(DefeatEnemiesStageGoal, TheNextStagesGoalEndsTheLevelOnceAndOnlyAfterTheFight) {
  const GoalCase& c = GetParam();
  stage->onNextStageReached.push_back({probe, "Hit", {}});
  if (c.robotsDown)
    for (EnemyAI* e : placed) e->IsDead = true;
  frames(1);
  // Called directly, in place of whatever reports the player's arrival. Three visits after the
  // fight must still give a count of 1.
  for (int i = 0; i < c.visits; ++i) stage->NextStageReached();
  EXPECT_EQ(hits->count, c.endings);
  // A visit during the fight is not recorded either: reached stays false, just as the binding
  // stays silent.
  EXPECT_EQ(stage->reached, c.endings > 0);
}

INSTANTIATE_TEST_SUITE_P(Goals, DefeatEnemiesStageGoal,
                         ::testing::Values(GoalCase{"ReachedDuringTheFight", false, 1, 0},
                                           GoalCase{"ReachedAfterTheFight", true, 1, 1},
                                           GoalCase{"ReachedTwiceEndsOnce", true, 3, 1},
                                           GoalCase{"NeverReached", true, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// All three references are optional. Without the roster the stage has no lists to take robots
// from, so all three entries remain although every robot is down.
TEST_F(DefeatEnemiesStageTest, WithoutSpawnerRosterOrStatusTheStageStillCompletes) {
  stage->spawner = nullptr;
  stage->roster = nullptr;
  stage->status = nullptr;
  for (EnemyAI* e : placed) e->IsDead = true;
  frames(1);
  EXPECT_TRUE(stage->done);
  EXPECT_EQ(shoot->EnemiesInScene.count(), 3);
}

// A destroyed robot is neither standing nor put down: it no longer holds up the win, but the count
// ends at 2, not 3.
TEST_F(DefeatEnemiesStageTest, ADestroyedRobotCountsAsGone) {
  scene().destroy(placed[0]->object());
  placed[1]->IsDead = true;
  placed[2]->IsDead = true;
  frames(2);
  EXPECT_TRUE(stage->done);
  EXPECT_EQ(stage->down, 2);
}

// A level that parks a vehicle tagged "PlayerCar" of its own ahead of the player: the robots
// took it for their target. With the characters' roots given, every standing robot chases the
// active root, follows a change of character, and a downed one is left alone; without them the
// robots keep the target they found.
TEST_F(DefeatEnemiesStageTest, PointsTheStandingRobotsAtTheActiveCharactersRoot) {
  SceneObject& parked = scene().createObject("Ambulance");
  SceneObject& first = scene().createObject("Player1");
  SceneObject& second = scene().createObject("Player2");
  // The robots' own behaviour is off, so they do not look for a target themselves, and any later
  // change to this field is the stage's work.
  for (EnemyAI* e : placed) e->Player = &parked;
  frames(1);
  for (EnemyAI* e : placed) EXPECT_EQ(e->Player.getOrNull(), &parked) << "no roots given";

  // The stage takes the active root, not the first in the list: with the first one off, all robots
  // turn to the second.
  first.setActive(false);
  stage->chaseTargets.push_back(&first);
  stage->chaseTargets.push_back(&second);
  frames(1);
  for (EnemyAI* e : placed) EXPECT_EQ(e->Player.getOrNull(), &second);

  first.setActive(true);
  second.setActive(false);
  // Down before the next frame, so the stage must skip this robot and leave the target set by
  // hand, while the two still standing switch to the first root.
  placed[0]->IsDead = true;
  placed[0]->Player = &parked;
  // Not on the stage's own list, yet it has to be retargeted like the placed robots.
  EnemyAI& sent = reinforcement();
  sent.Player = &parked;
  frames(1);
  EXPECT_EQ(placed[0]->Player.getOrNull(), &parked) << "a downed robot";
  EXPECT_EQ(placed[1]->Player.getOrNull(), &first);
  EXPECT_EQ(placed[2]->Player.getOrNull(), &first);
  EXPECT_EQ(sent.Player.getOrNull(), &first) << "a robot the spawner sent";

  // Now both roots are inactive. The stage then leaves the targets as they are and does not clear
  // them, so the value set here survives the frame.
  first.setActive(false);
  placed[1]->Player = &parked;
  frames(1);
  EXPECT_EQ(placed[1]->Player.getOrNull(), &parked) << "no root active";
}

}  // namespace
}  // namespace shift::testing

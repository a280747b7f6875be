// The stage of a fight against opponents that change form with the player: won only once every
// robot form and every car form is down, lost when the player's car is wrecked, with the fire
// button shown in car form and the enemy cars kept aimed at the character in play.
#include "game/missions/BothFormsStage.h"

#include <gtest/gtest.h>

#include "game/missions/EnemyAI.h"
#include "game/missions/carAi.h"
#include "game/player/CarScript.h"
#include "platform/input/Input.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace shift::testing {

// What the stage calls (its loss, its gun): here it only counts.
class FightStageProbe : public platform::Behaviour {
  SHIFT_CLASS(FightStageProbe, platform::Behaviour)

 public:
  int calls = 0;
  int shots = 0;
  void Lose() { ++calls; }
  void Shoot() { ++shots; }
};

SHIFT_REGISTER(FightStageProbe) {
  r.method<&FightStageProbe::Lose>("Lose");
  r.method<&FightStageProbe::Shoot>("Shoot");
}

namespace {
using namespace shift::platform;
using game::BothFormsStage;
using game::carAi;
using game::CarScript;
using game::EnemyAI;

// Two opponents whose forms lie dormant (their own behaviours never run, the test sets their
// dead flags), the player's car with its health bar, a finish, a fire button and a status line.
class BothFormsStageTest : public EngineTest {
 protected:
  BothFormsStageTest() {
    SceneObject& dormant = scene().createObject("Opponents");
    dormant.setActive(false);
    for (int i = 0; i < 2; ++i) {
      robots[i] = &scene().createObject("Robot", &dormant).addComponent<EnemyAI>();
      cars[i] = &scene().createObject("Car", &dormant).addComponent<carAi>();
    }
    playerRoot = &scene().createObject("Player1");
    playerRoot->setTag("PlayerCar");
    SceneObject& car = scene().createObject("Car1", playerRoot);
    car.setActive(false);
    car.setTag("PlayerCar");
    playerCar = &car.addComponent<CarScript>();
    playerCar->sd = &scene().createObject("HealthBar").addComponent<Slider>();
    finish = &scene().createObject("Finish");
    finish->setActive(false);
    fire = &scene().createObject("Fire");
    status = &scene().createObject("Status").addComponent<Text>();
    SceneObject& controller = scene().createObject("Controller");
    loss = &controller.addComponent<FightStageProbe>();

    SceneObject& s = scene().createObject("Stage");
    s.setActive(false);
    stage = &s.addComponent<BothFormsStage>();
    for (int i = 0; i < 2; ++i) {
      stage->robots.push_back(robots[i]);
      stage->cars.push_back(cars[i]);
    }
    stage->playerCars.push_back(playerCar);
    stage->reveal.push_back(finish);
    stage->carOnly.push_back(fire);
    stage->status = status;
    stage->onLost.target = Ref<SceneObject>(&controller);
    stage->onLost.method = "Lose";
    stage->onFire.target = Ref<SceneObject>(&controller);
    stage->onFire.method = "Shoot";
    s.setActive(true);
  }

  EnemyAI* robots[2] = {};
  carAi* cars[2] = {};
  SceneObject* playerRoot = nullptr;
  CarScript* playerCar = nullptr;
  SceneObject* finish = nullptr;
  SceneObject* fire = nullptr;
  Text* status = nullptr;
  FightStageProbe* loss = nullptr;
  BothFormsStage* stage = nullptr;
};

TEST_F(BothFormsStageTest, IsWonOnlyOnceBothFormsOfEveryOpponentAreDown) {
  // Each step puts more forms down; a destroyed form counts as down.
  struct Step {
    bool robot0, robot1, car0, destroyCar1;
    int robotsDown, carsDown;
    bool won;
    const char* status;
  } steps[] = {
      {false, false, false, false, 0, 0, false, "ROBOTS DOWN 0/2     CARS WRECKED 0/2"},
      {true, true, false, false, 2, 0, false, "ROBOTS DOWN 2/2     CARS WRECKED 0/2"},
      {true, true, true, false, 2, 1, false, "ROBOTS DOWN 2/2     CARS WRECKED 1/2"},
      {true, true, true, true, 2, 2, true, "ROBOTS DOWN 2/2     CARS WRECKED 2/2"},
  };
  for (const Step& k : steps) {
    robots[0]->IsDead = k.robot0;
    robots[1]->IsDead = k.robot1;
    cars[0]->IsDead = k.car0;
    if (k.destroyCar1) scene().destroy(cars[1]->object());
    frames(2);
    EXPECT_EQ(stage->robotsDown, k.robotsDown);
    EXPECT_EQ(stage->carsDown, k.carsDown);
    EXPECT_EQ(stage->won, k.won);
    EXPECT_EQ(finish->activeSelf(), k.won);
    EXPECT_EQ(status->text, k.status);
  }
  EXPECT_EQ(loss->calls, 0);
}

TEST_F(BothFormsStageTest, AWreckedPlayerCarLosesOnceAndTheStageCanNoLongerBeWon) {
  frames(1);
  playerCar->IsDead = true;
  frames(3);
  EXPECT_TRUE(stage->lost);
  EXPECT_EQ(loss->calls, 1);
  for (int i = 0; i < 2; ++i) robots[i]->IsDead = cars[i]->IsDead = true;
  frames(3);
  EXPECT_FALSE(stage->won);
  EXPECT_FALSE(finish->activeSelf());
  EXPECT_EQ(loss->calls, 1);
}

TEST_F(BothFormsStageTest, ShowsTheFireButtonOnlyWhileThePlayerDrives) {
  struct Case {
    bool driving;
  } cases[] = {{false}, {true}, {false}};
  for (const Case& k : cases) {
    playerCar->object().setActive(k.driving);
    frames(1);
    EXPECT_EQ(fire->activeSelf(), k.driving);
  }
}

TEST_F(BothFormsStageTest, TheFireKeysShootOncePerPressOnlyWhileThePlayerDrives) {
  struct Case {
    const char* what;
    KeyCode key;
    bool driving;
    int shots;
  } cases[] = {
      {"F while driving", KeyCode::F, true, 1},
      {"left Ctrl while driving", KeyCode::LeftControl, true, 1},
      {"F on foot", KeyCode::F, false, 0},
      {"another key", KeyCode::G, true, 0},
  };
  for (const Case& k : cases) {
    playerCar->object().setActive(k.driving);
    frames(1);
    loss->shots = 0;
    InputFeed::key(k.key, true);
    frames(3);
    InputFeed::key(k.key, false);
    frames(1);
    EXPECT_EQ(loss->shots, k.shots) << k.what;
  }
}

TEST_F(BothFormsStageTest, PointsCarsThatAimAtNoOneInPlayAtTheActiveCharacter) {
  SceneObject& benched = scene().createObject("Player2");
  benched.setActive(false);
  cars[0]->Player = &benched;
  SceneObject& elsewhere = scene().createObject("Decoy");
  cars[1]->Player = &elsewhere;  // in play: left alone
  frames(1);
  EXPECT_EQ(cars[0]->Player.getOrNull(), playerRoot);
  EXPECT_EQ(cars[1]->Player.getOrNull(), &elsewhere);
}

TEST_F(BothFormsStageTest, AStageWithNoOpponentsNeverWins) {
  stage->robots.clear();
  stage->cars.clear();
  frames(3);
  EXPECT_FALSE(stage->won);
  EXPECT_FALSE(finish->activeSelf());
}

}  // namespace
}  // namespace shift::testing

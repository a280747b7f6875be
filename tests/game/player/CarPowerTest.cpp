// The vehicle's power: 10 points per crash into the city while power is left, a second touch of
// the same building within a second being the same crash, an empty bar losing the level once in
// the next frame, and a refilled bar that cannot lose it again.
#include "game/player/CarPower.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/GameControllerMain.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Slider.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::CarPower;
using game::GameControllerMain;

// The blue car with its power bar, a building, a lamp post of no tag, and the level's controller
// (kept inactive so that only the loss it is asked for runs: its music and the video dialog).
class CarPowerTest : public EngineTest {
 protected:
  CarPowerTest() {
    SceneObject& controller = scene().createObject("GameController");
    controller.setActive(false);
    gm = &controller.addComponent<GameControllerMain>();
    SceneObject& music = scene().createObject("Music");
    gm->BGMusic = &music.addComponent<AudioSource>();
    dialog = &scene().createObject("WatchVideoDialog");
    dialog->setActive(false);
    gm->watchvideodialog = dialog;

    car = &scene().createObject("BlueCar");
    car->setActive(false);
    bar = &scene().createObject("PowerBar").addComponent<Slider>();
    bar->maxValue = 100;
    power = &car->addComponent<CarPower>();
    power->sd = bar;
    power->gm = gm;
    building = &scene().createObject("Tower");
    building->setTag("City");
    lamp = &scene().createObject("Lamp");
  }
  ~CarPowerTest() override { Time::setTimeScale(1); }

  void start() {
    car->setActive(true);
    frames(1);
  }
  void crash(SceneObject& into) {
    Collision c;
    c.object = &into;
    c.contactCount = 1;
    power->OnCollisionEnter(c);
  }
  // Lets game time run on past the last crash's grace, so the next touch is a crash of its own.
  void waitOutTheGrace() { frames(61); }
  bool lost() const { return dialog->activeSelf(); }

  GameControllerMain* gm = nullptr;
  SceneObject* dialog = nullptr;
  SceneObject* car = nullptr;
  Slider* bar = nullptr;
  CarPower* power = nullptr;
  SceneObject* building = nullptr;
  SceneObject* lamp = nullptr;
};

TEST_F(CarPowerTest, StartFillsTheBar) {
  bar->value = 30;
  start();
  EXPECT_FLOAT_EQ(bar->value, 100);
  EXPECT_FALSE(lost());
}

TEST_F(CarPowerTest, OnlyCityCrashesCostPowerAndTheBarStopsAtZero) {
  struct Case {
    const char* what;
    bool city;
    float before, after;
  };
  const Case cases[] = {
      {"a building from full power", true, 100, 90},
      {"a building with 35 left", true, 35, 25},
      {"a building with 4 left", true, 4, 0},
      {"a building with nothing left", true, 0, 0},
      {"an untagged lamp post", false, 100, 100},
  };
  start();
  for (const Case& c : cases) {
    bar->setValue(c.before);
    crash(c.city ? *building : *lamp);
    EXPECT_FLOAT_EQ(bar->value, c.after) << c.what;
    waitOutTheGrace();
  }
}

TEST_F(CarPowerTest, TouchesOfOneBuildingWithinASecondOfItsCostlyTouchAreOneCrash) {
  struct Touch {
    int what;      // 0 the tower, 1 a second building, 2 the untagged lamp post
    double after;  // seconds of game time since the touch before, a multiple of 1/64
  };
  struct Case {
    const char* what;
    std::vector<Touch> touches;
    float left;
  };
  const Case cases[] = {
      {"one touch", {{0, 0}}, 90},
      {"a scrape bouncing back twice within the second", {{0, 0}, {0, 0.25}, {0, 0.5}}, 90},
      {"the same building again a second later", {{0, 0}, {0, 1.0}}, 80},
      {"the grace runs from the costly touch, not the free one", {{0, 0}, {0, 0.625}, {0, 0.625}}, 80},
      {"a scrape along a wall for three seconds", {{0, 0}, {0, 0.5}, {0, 0.5}, {0, 0.5}, {0, 0.5}, {0, 0.5}}, 70},
      {"two buildings at once", {{0, 0}, {1, 0.125}}, 80},
      {"two buildings, then the first again within its second", {{0, 0}, {1, 0.25}, {0, 0.25}}, 80},
      {"the lamp post, then the tower", {{2, 0}, {0, 0.125}}, 90},
  };
  SceneObject& other = scene().createObject("Shop");
  other.setTag("City");
  SceneObject* const touched[] = {building, &other, lamp};
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    waitOutTheGrace();
    bar->setValue(100);
    for (const Touch& t : c.touches) {
      // Steps of 1/64 s add up exactly, so a touch 1.0 s later lands on the end of the grace.
      frames(static_cast<int>(t.after * 64 + 0.5), 1.0 / 64);
      crash(*touched[t.what]);
    }
    EXPECT_FLOAT_EQ(bar->value, c.left);
  }
}

TEST_F(CarPowerTest, ATouchThatFoundTheBarEmptyStartsNoGrace) {
  start();
  power->isgameover = true;  // keeps the empty bar from ending the level in between
  bar->setValue(0);
  crash(*building);
  frames(12);
  bar->setValue(50);  // the video's refill
  crash(*building);
  EXPECT_FLOAT_EQ(bar->value, 40);
}

TEST_F(CarPowerTest, TenCrashesEmptyTheBarAndTheNextFrameLosesTheLevelOnce) {
  start();
  for (int i = 0; i < 10; ++i) {
    if (i > 0) waitOutTheGrace();
    crash(*building);
  }
  EXPECT_FLOAT_EQ(bar->value, 0);
  EXPECT_FALSE(lost());
  EXPECT_FALSE(CarPower::ispower);
  frames(1);
  EXPECT_TRUE(lost());
  EXPECT_TRUE(CarPower::ispower);
  EXPECT_TRUE(power->isgameover);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);

  dialog->setActive(false);  // the player answered the dialog
  frames(3);
  EXPECT_FALSE(lost());
}

TEST_F(CarPowerTest, AfterTheVideoRefillEmptyingTheBarAgainDoesNotLoseTheLevel) {
  start();
  bar->setValue(0);
  frames(1);
  ASSERT_TRUE(lost());
  dialog->setActive(false);
  Time::setTimeScale(1);
  bar->setValue(50);  // what the controller's video reward does
  for (int i = 0; i < 5; ++i) {
    crash(*building);
    waitOutTheGrace();
  }
  frames(2);
  EXPECT_FLOAT_EQ(bar->value, 0);
  EXPECT_FALSE(lost());
  EXPECT_TRUE(CarPower::ispower);
}

TEST_F(CarPowerTest, ALevelTheSceneMarksAsLostIsNeverLostForPower) {
  power->isgameover = true;
  start();
  bar->setValue(0);
  frames(2);
  EXPECT_FALSE(lost());
  EXPECT_FALSE(CarPower::ispower);
}

TEST_F(CarPowerTest, AControllerMissingItsMusicStopsTheLossBeforeItIsRecorded) {
  gm->BGMusic = nullptr;
  start();
  bar->setValue(0);
  frames(1);
  EXPECT_FALSE(CarPower::ispower);
  EXPECT_FALSE(power->isgameover);
}

TEST_F(CarPowerTest, DrivingIntoABuildingCostsPower) {
  auto& ground = scene().createObject("Ground").addComponent<BoxCollider>();
  ground.size = {100, 1, 100};
  ground.transform().setPosition({0, -0.5f, 0});
  auto& wall = building->addComponent<BoxCollider>();
  wall.size = {10, 4, 1};
  building->transform().setPosition({0, 2, 6});
  car->transform().setPosition({0, 0.6f, 0});
  car->addComponent<BoxCollider>();
  auto& body = car->addComponent<Rigidbody>();
  body.mass = 1000;
  start();
  body.setVelocity({0, 0, 15});
  frames(60);
  EXPECT_FLOAT_EQ(bar->value, 90);
}

}  // namespace
}  // namespace shift::testing

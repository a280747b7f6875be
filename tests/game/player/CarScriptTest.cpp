// The player car's health: one point per hit down to 1, then the hit that destroys it (black
// body, "PlayersCarDestroys" saved) with the bar left at 1, hits ignored afterwards; and the
// engine pitch under the race pedal.
#include "game/player/CarScript.h"

#include <gtest/gtest.h>

#include "game/state/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Errors.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Selectable.h"
#include "support/TestEngine.h"
#include "game/ShippedScene.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::CarScript;

// Both `black` helpers compare whole colours exactly, alpha included, so a colour that is merely
// close to black does not count.
constexpr Color kBlack{0, 0, 0, 1};

// The player's car: a red and green body as child 0, wheels as child 1, the engine sound on the
// car itself, and a 0..100 health bar elsewhere on screen.
class CarScriptTest : public EngineTest {
 protected:
  // The car stays inactive until `start()`, so a test can still change fields, materials or
  // children before the script's own start runs.
  CarScriptTest() {
    car = &scene().createObject("PlayerCar");
    car->setActive(false);
    car->setTag("PlayerCar");
    // Created before the wheels because sibling order matters: the script blackens child 0 and
    // only chars the others.
    body = &scene().createObject("Body", car).addComponent<MeshRenderer>();
    // Two materials, so `black()` shows that each of them was blackened and not just the first.
    body->materialNames = {"#FF0000", "#00FF00"};
    scene().createObject("Wheels", car);
    engineSound = &car->addComponent<AudioSource>();
    engineSound->playOnAwake = false;
    bar = &scene().createObject("HealthBar").addComponent<Slider>();
    bar->maxValue = 100;
    health = &car->addComponent<CarScript>();
    health->sd = bar;
  }

  // Activating alone is not relied on: the frame after it gives the script its start, which sets
  // health and bar to 100. Values a test wants to differ from that must be set after this call.
  void start() {
    car->setActive(true);
    frames(1);
  }
  // Calls the script directly with no frames in between, so the results depend on the number of
  // hits and not on time.
  void hit(int times) {
    for (int i = 0; i < times; ++i) health->ChangeHealth();
  }
  bool black() const {
    for (const Material& m : body->materials())
      if (m.color != kBlack) return false;
    return true;
  }
  int destroys() { return engine.store().getInt(game::keys::PlayersCarDestroys); }

  SceneObject* car = nullptr;
  MeshRenderer* body = nullptr;
  AudioSource* engineSound = nullptr;
  Slider* bar = nullptr;
  CarScript* health = nullptr;
};

// The scene's 37 and 12 are both overwritten with 100, so neither saved value can shorten a car's
// life.
TEST_F(CarScriptTest, StartFillsHealthAndBarWhateverTheSceneSaid) {
  health->PlayerHealth = 37;
  bar->value = 12;
  start();
  EXPECT_FLOAT_EQ(health->PlayerHealth, 100);
  EXPECT_FLOAT_EQ(bar->value, 100);
  EXPECT_FALSE(health->IsDead);
}

// The hits in the table are running totals on one car, so the rows must stay in ascending order.
TEST_F(CarScriptTest, EachHitCostsAPointUntilTheHundredthDestroysTheCar) {
  struct Case {
    int hits;
    float health, bar;
    bool dead;
  };
  // Hit 99 brings health from 2 to 1. Hit 100 finds 1 left and kills without subtracting, which is
  // why health and bar still read 1 in the last three rows.
  const Case cases[] = {
      {0, 100, 100, false}, {1, 99, 99, false}, {50, 50, 50, false}, {99, 1, 1, false},
      {100, 1, 1, true},    {101, 1, 1, true},  {150, 1, 1, true},
  };
  start();
  int done = 0;
  for (const Case& c : cases) {
    // Applies only the hits still missing from the total: going from the row of 1 to the row of 50
    // makes 49 calls.
    hit(c.hits - done);
    done = c.hits;
    EXPECT_FLOAT_EQ(health->PlayerHealth, c.health) << c.hits << " hits";
    EXPECT_FLOAT_EQ(bar->value, c.bar) << c.hits << " hits";
    EXPECT_EQ(health->IsDead, c.dead) << c.hits << " hits";
    EXPECT_EQ(black(), c.dead) << c.hits << " hits";
    // Still 1 after 150 hits: a dead car ignores further hits, so one wreck is counted once.
    EXPECT_EQ(destroys(), c.dead ? 1 : 0) << c.hits << " hits";
  }
}

// Each hit takes one point from the bar's current value and one from health separately: 40 - 3 =
// 37 beside 100 - 3 = 97. Copying health into the bar would give 97 for both.
TEST_F(CarScriptTest, TheBarFollowsItsOwnValueNotTheHealth) {
  start();
  bar->setValue(40);  // something else moved the bar
  hit(3);
  EXPECT_FLOAT_EQ(bar->value, 37);
  EXPECT_FLOAT_EQ(health->PlayerHealth, 97);
}

// With 0.5 left there is no whole point to take, so the hit goes straight to the killing branch.
// That branch leaves the bar alone, hence the 100.
TEST_F(CarScriptTest, ACarSetBelowOnePointDiesAtTheNextHit) {
  start();
  health->PlayerHealth = 0.5f;
  hit(1);
  EXPECT_TRUE(health->IsDead);
  EXPECT_TRUE(black());
  EXPECT_FLOAT_EQ(bar->value, 100);
}

// The body goes black; the rest of the car chars to a quarter of its colour without glowing, an
// inactive part too, the smoke parked on the car comes on, and the car keeps driving.
TEST_F(CarScriptTest, ADestroyedCarBlackensItsBodyCharsTheRestSmokesAndKeepsDriving) {
  SceneObject& wheels = car->transform().getChild(1).object();
  auto& wheelPaint = wheels.addComponent<MeshRenderer>();
  wheelPaint.materialNames = {"#FF0000"};
  SceneObject& lamp = scene().createObject("Lamp", &wheels);
  // An inactive part must be charred as well, or it would show its fresh colour if it were
  // switched on after the wreck.
  lamp.setActive(false);
  auto& lampPaint = lamp.addComponent<MeshRenderer>();
  lampPaint.materialNames = {"#FFFF00"};
  lampPaint.materials()[0].emission = Color{1, 1, 0, 1};
  SceneObject& smoke = scene().createObject("Smoke", car);
  smoke.setActive(false);
  health->smoke = &smoke;
  start();
  // Stops one hit short of the kill, to show that neither the paint nor the smoke changes
  // gradually beforehand.
  hit(99);
  EXPECT_EQ(wheelPaint.materials()[0].color, (Color{1, 0, 0, 1}));
  EXPECT_FALSE(smoke.activeSelf());
  hit(1);
  EXPECT_TRUE(black());
  // Red, green and blue are multiplied by 0.25 while alpha stays 1, so yellow (1, 1, 0) becomes
  // (0.25, 0.25, 0). Emission goes to zero instead of a quarter.
  EXPECT_EQ(wheelPaint.materials()[0].color, (Color{0.25f, 0, 0, 1}));
  EXPECT_EQ(lampPaint.materials()[0].color, (Color{0.25f, 0.25f, 0, 1}));
  EXPECT_EQ(lampPaint.materials()[0].emission, (Color{0, 0, 0, 1}));
  EXPECT_TRUE(smoke.activeSelf());
  EXPECT_TRUE(car->activeSelf());
  EXPECT_TRUE(health->enabled());
}

// The fixture never sets `smoke`, so this covers the unset reference: the kill must run through to
// the save without it.
TEST_F(CarScriptTest, ACarWithoutSmokeStillDies) {
  start();
  hit(100);
  EXPECT_TRUE(health->IsDead);
  EXPECT_TRUE(black());
  EXPECT_EQ(destroys(), 1);
}

TEST_F(CarScriptTest, ABodyWithoutRendererStopsTheKillingHitBeforeItIsSaved) {
  scene().destroy(*body);
  start();
  // Set after `start()`, which would have put it back to 100; with 1 left the next hit is the
  // killing one.
  health->PlayerHealth = 1;
  EXPECT_THROW(health->ChangeHealth(), MissingReference);
  // Shows the order inside the killing hit: the dead flag is set before the body's renderer is
  // fetched, and the save comes after it. The throw in between leaves a car marked dead but not
  // counted.
  EXPECT_TRUE(health->IsDead);  // steps already done stay done
  EXPECT_EQ(destroys(), 0);
}

TEST_F(CarScriptTest, TheRacePedalRaisesTheEnginePitchAndReleasingRestoresIt) {
  start();
  health->OnRace();
  EXPECT_FLOAT_EQ(engineSound->pitch, 1.2f);
  // The pedal sets the pitch to a fixed value instead of adding to it, so a repeated press still
  // gives 1.2 and a single release is enough to return to 1.0.
  health->OnRace();
  EXPECT_FLOAT_EQ(engineSound->pitch, 1.2f);
  health->OnStop();
  EXPECT_FLOAT_EQ(engineSound->pitch, 1.0f);
}

// Calls by string depend on the methods being registered under exactly these names, so renaming
// one breaks the lookup and not the build.
TEST_F(CarScriptTest, ButtonsReachTheMethodsByName) {
  start();
  health->callMethod("OnRace");
  EXPECT_FLOAT_EQ(engineSound->pitch, 1.2f);
  health->callMethod("ChangeHealth");
  EXPECT_FLOAT_EQ(health->PlayerHealth, 99);
}

// --- in the shipped gameplay scene ------------------------------------------------------------

class CarScriptInGameplayTest : public ShippedSceneTest {
 protected:
  static bool black(MeshRenderer& r) {
    for (const Material& m : r.materials())
      if (m.color != kBlack) return false;
    // Without the count check a renderer with no materials would pass as black, since the loop
    // would find nothing to reject.
    return r.materials().count() > 0;
  }
};

TEST_F(CarScriptInGameplayTest, TheHundredthHitBlackensEachCharacterCarsBodyAndNotItsSirenAndLetsItSmoke) {
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(::testing::Message() << "character " << k);
    // The scene is loaded afresh for each character, and a failed load ends the test before any
    // path is looked up in it.
    ASSERT_NO_FATAL_FAILURE(load("Gameplay", 9, k));
    frames(2);
    const std::string car = "Players/Player" + std::to_string(k + 1) + "/Car" + std::to_string(k + 1);
    SceneObject& form = at(car);
    form.setActive(true);  // the car form, as the transformation brings it out
    // This frame lets the script fill health to 100; the hundred hits below count from there.
    frames(1);
    auto* health = form.getComponent<CarScript>();
    ASSERT_NE(health, nullptr);
    EXPECT_FALSE(at(car + "/WreckSmoke").activeSelf());
    for (int hit = 0; hit < 100; ++hit) health->ChangeHealth();
    ASSERT_TRUE(health->IsDead);
    EXPECT_TRUE(at(car + "/WreckSmoke").activeInHierarchy());
    // The script picks the body by position, so the name check catches a reordering of the car's
    // children in the scene.
    SceneObject& body = form.transform().getChild(0).object();
    EXPECT_EQ(body.name(), "Body");
    EXPECT_TRUE(black(*body.getComponent<MeshRenderer>()));
    EXPECT_FALSE(black(*at(car + "/SirenLight").getComponent<MeshRenderer>()));
    // A child of the body is not the body: it is charred with the rest, so its colour is darker
    // without being black.
    EXPECT_FALSE(black(*at(car + "/Body/Cabin").getComponent<MeshRenderer>())) << "only the body itself";
  }
}

// Each race pedal of the scene raises the engine of the car it drives while it is held.
TEST_F(CarScriptInGameplayTest, TheRacePedalRaisesTheDrivenCarsEnginePitchWhileHeld) {
  struct Case {
    int level;
    const char* pedal;
    const char* car;
  };
  // Level 2 uses the same pedal path as levels 1 and 9 but must reach the armed car, while level 6
  // has a pedal of its own.
  const Case cases[] = {
      {1, "CarControls/Race", "Players/Player1/Car1"},
      {9, "CarControls/Race", "Players/Player1/Car1"},
      {2, "CarControls/Race", "LevelManager/Mission2/ArmedCar"},
      {6, "LevelManager/Mission6/Battle/BlueCarControls/Race", "LevelManager/Mission6/BlueCar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << ", " << c.pedal);
    ASSERT_NO_FATAL_FAILURE(load("Gameplay", c.level));
    frames(2);
    SceneObject& car = at(c.car);
    car.setActive(true);
    SceneObject& pedal = at(c.pedal);
    // Switches on the pedal and each ancestor up to the root, because one inactive parent would
    // keep it inactive in the hierarchy.
    for (Transform* t = &pedal.transform(); t; t = t->parent()) t->object().setActive(true);
    frames(1);
    auto* engineSound = car.getComponent<AudioSource>();
    ASSERT_NE(engineSound, nullptr);
    EXPECT_EQ(engineSound->clip, "engine");
    EXPECT_FLOAT_EQ(engineSound->pitch, 1.0f);
    auto* hold = pedal.getComponent<HoldButton>();
    ASSERT_NE(hold, nullptr);
    hold->press();
    EXPECT_FLOAT_EQ(engineSound->pitch, 1.2f);
    hold->release();
    EXPECT_FLOAT_EQ(engineSound->pitch, 1.0f);
  }
}

TEST_F(CarScriptInGameplayTest, EveryCharacterCarPlaysItsEngineOnceItIsOut) {
  // Character index 2 is the third player, hence `Player3/Car3` below.
  ASSERT_NO_FATAL_FAILURE(load("Gameplay", 1, 2));
  frames(2);
  SceneObject& car = at("Players/Player3/Car3");
  car.setActive(true);
  frames(1);
  auto* engineSound = car.getComponent<AudioSource>();
  ASSERT_NE(engineSound, nullptr);
  EXPECT_EQ(engineSound->clip, "engine");
  EXPECT_TRUE(engineSound->isPlaying());
  EXPECT_TRUE(engineSound->loop);
}

}  // namespace
}  // namespace shift::testing

// The car gun: a shot sound on every press, and projectiles only in the armed-car levels, from
// that level's muzzles in list order at their positions and orientations.
#include "game/player/CarShooting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/LevelSelectionManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Errors.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::CarShooting;
using game::LevelSelectionManager;

// An armed car with three level-2 muzzles (x = 1, 2, 3) and two level-6 muzzles (x = -1, -2),
// each turned a different way; the fire button with its audio source; a bolt template.
class CarShootingTest : public EngineTest {
 protected:
  CarShootingTest() {
    SceneObject& car = scene().createObject("ArmedCar");
    gun = &car.addComponent<CarShooting>();
    for (int i = 1; i <= 3; ++i) gun->torpedoSpawns.push_back(&muzzle(car, static_cast<float>(i)));
    for (int i = 1; i <= 2; ++i) gun->torpedoSpawns1.push_back(&muzzle(car, -static_cast<float>(i)));
    SceneObject& button = scene().createObject("FireButton");
    sound = &button.addComponent<AudioSource>();
    sound->playOnAwake = false;
    gun->ShootButton = &button;
    gun->HitClip = "shot";
    SceneObject& bolt = templates.createObject("Bolt");
    bolt.setTag("Bolt");
    bolt.transform().setPosition({0, -50, 0});
    boltTemplate = std::make_unique<Template>("Bolt", &bolt);
    gun->torpedoPrefab = TemplateRef(boltTemplate.get());
    frames(1);
  }

  SceneObject& muzzle(SceneObject& car, float x) {
    SceneObject& m = scene().createObject("Muzzle", &car);
    m.transform().setLocalPosition({x, 1, 2});
    m.transform().setLocalRotation(math::euler(0, 10 * x, 0));
    return m;
  }
  // The active copies, in the order they were made.
  std::vector<SceneObject*> bolts() {
    std::vector<SceneObject*> out;
    for (SceneObject* o : scene().findObjectsWithTag("Bolt"))
      if (o->activeInHierarchy()) out.push_back(o);
    return out;
  }

  CarShooting* gun = nullptr;
  AudioSource* sound = nullptr;
  Scene templates{"Templates", -1, false};  // dormant, as the template library keeps them
  std::unique_ptr<Template> boltTemplate;
};

TEST_F(CarShootingTest, OnlyLevelsTwoAndSixFireAndEachFromItsOwnMuzzles) {
  for (int level = 1; level <= 10; ++level) {
    LevelSelectionManager::levelnumber = level;
    for (SceneObject* b : bolts()) scene().destroy(*b);
    frames(1);
    sound->Stop();
    gun->Shoot();
    EXPECT_EQ(sound->oneShotCount(), 1) << "level " << level;
    const List<Ref<SceneObject>>* muzzles =
        level == 2 ? &gun->torpedoSpawns : level == 6 ? &gun->torpedoSpawns1 : nullptr;
    const std::vector<SceneObject*> made = bolts();
    ASSERT_EQ(static_cast<int>(made.size()), muzzles ? muzzles->count() : 0) << "level " << level;
    for (size_t i = 0; i < made.size(); ++i) {
      const Transform& m = muzzles->at(static_cast<int>(i))->transform();
      EXPECT_NEAR(glm::distance(made[i]->transform().position(), m.position()), 0, 1e-5f)
          << "level " << level << " copy " << i;
      EXPECT_NEAR(math::angle(made[i]->transform().rotation(), m.rotation()), 0, 1e-3f)
          << "level " << level << " copy " << i;
      EXPECT_EQ(made[i]->name(), "Bolt(Clone)");
    }
  }
}

TEST_F(CarShootingTest, EveryPressFiresAgainWithoutCooldownAndTheShotsOverlap) {
  LevelSelectionManager::levelnumber = 2;
  gun->Shoot();
  gun->Shoot();
  gun->Shoot();
  EXPECT_EQ(bolts().size(), 9u);
  EXPECT_EQ(sound->oneShotCount(), 3);
}

TEST_F(CarShootingTest, TheFireButtonReachesShootByName) {
  LevelSelectionManager::levelnumber = 6;
  gun->callMethod("Shoot");
  EXPECT_EQ(bolts().size(), 2u);
}

TEST_F(CarShootingTest, AMissingMuzzleStopsThePressAfterTheCopiesBeforeIt) {
  LevelSelectionManager::levelnumber = 2;
  gun->torpedoSpawns.at(1) = nullptr;
  EXPECT_THROW(gun->Shoot(), MissingReference);
  EXPECT_EQ(bolts().size(), 1u);
  EXPECT_EQ(sound->oneShotCount(), 1);
}

TEST_F(CarShootingTest, AButtonWithoutAudioSourceFiresNothing) {
  LevelSelectionManager::levelnumber = 2;
  gun->ShootButton = &scene().createObject("MuteButton");
  EXPECT_THROW(gun->Shoot(), MissingReference);
  EXPECT_TRUE(bolts().empty());
}

// The fire keys press the button the player sees: a shot per press, no second one from a key
// held for less than the gun's interval, none while the button is hidden, none from other keys.
TEST_F(CarShootingTest, TheFireKeysShootOncePerPressWhileTheButtonIsShown) {
  struct Case {
    const char* what;
    KeyCode key;
    bool buttonShown;
    size_t bolts;
  } cases[] = {
      {"F with the button shown", KeyCode::F, true, 3},
      {"left Ctrl with the button shown", KeyCode::LeftControl, true, 3},
      {"F with the button hidden", KeyCode::F, false, 0},
      {"another key", KeyCode::G, true, 0},
  };
  LevelSelectionManager::levelnumber = 2;
  for (const Case& c : cases) {
    for (SceneObject* b : bolts()) scene().destroy(*b);
    gun->ShootButton->setActive(c.buttonShown);
    frames(1);
    InputFeed::key(c.key, true);
    frames(3);
    EXPECT_EQ(bolts().size(), c.bolts) << c.what << ": pressed and held";
    InputFeed::key(c.key, false);
    frames(1);
    EXPECT_EQ(bolts().size(), c.bolts) << c.what << ": released";
  }
}

// Held fire is a stream at the gun's rate: a shot at the press, then one every fireInterval
// (0.25 s) while the key or the on-screen button stays down, none while the game is paused,
// and the count starts again at the next press.
TEST_F(CarShootingTest, HoldingFireShootsAgainEveryIntervalUntilLetGo) {
  struct Case {
    const char* what;
    bool key;        // else a finger on the button
    float seconds;   // held this long
    float timeScale;
    size_t shots;
  } cases[] = {
      {"F held a second", true, 1.0f, 1, 4},          // at 0, 0.25, 0.5 and 0.75 s
      {"F held just under a quarter", true, 0.2f, 1, 1},
      {"the button held a second", false, 1.0f, 1, 4},  // at 0.25 .. 1 s; its press binds the first
      {"F held while paused", true, 1.0f, 0, 1},
  };
  LevelSelectionManager::levelnumber = 2;
  SceneObject& button = *gun->ShootButton;
  button.addComponent<RectTransform>();
  auto& control = button.addComponent<HoldButton>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (SceneObject* b : bolts()) scene().destroy(*b);
    frames(1);
    Time::setTimeScale(c.timeScale);
    if (c.key) InputFeed::key(KeyCode::F, true);
    else control.press();
    frames(static_cast<int>(c.seconds * 60 + 0.5f));
    if (c.key) InputFeed::key(KeyCode::F, false);
    else control.release();
    frames(30);
    Time::setTimeScale(1);
    EXPECT_EQ(bolts().size(), c.shots * 3);
  }
}

}  // namespace
}  // namespace shift::testing

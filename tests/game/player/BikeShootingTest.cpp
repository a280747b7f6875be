// The motorcycle gun: a shot sound and one projectile per muzzle, in list order, in every level.
#include "game/player/BikeShooting.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/flow/LevelSelectionManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::BikeShooting;
using game::LevelSelectionManager;

// A bike with two muzzles on its handlebar, the fire button and a bolt template.
class BikeShootingTest : public EngineTest {
 protected:
  BikeShootingTest() {
    SceneObject& bike = scene().createObject("Bike");
    bike.transform().setPosition({5, 0, 5});
    bike.transform().setRotation(math::euler(0, 90, 0));
    gun = &bike.addComponent<BikeShooting>();
    for (float x : {-0.4f, 0.4f}) {
      SceneObject& m = scene().createObject("Muzzle", &bike);
      m.transform().setLocalPosition({x, 1, 1});
      gun->torpedoSpawns.push_back(&m);
    }
    SceneObject& button = scene().createObject("FireButton");
    sound = &button.addComponent<AudioSource>();
    sound->playOnAwake = false;
    gun->ShootButton = &button;
    gun->HitClip = "shot";
    SceneObject& bolt = templates.createObject("Bolt");
    bolt.setTag("Bolt");
    boltTemplate = std::make_unique<Template>("Bolt", &bolt);
    gun->torpedoPrefab = TemplateRef(boltTemplate.get());
    frames(1);
  }

  std::vector<SceneObject*> bolts() {
    std::vector<SceneObject*> out;
    for (SceneObject* o : scene().findObjectsWithTag("Bolt"))
      if (o->activeInHierarchy()) out.push_back(o);
    return out;
  }

  BikeShooting* gun = nullptr;
  AudioSource* sound = nullptr;
  Scene templates{"Templates", -1, false};  // dormant, as the template library keeps them
  std::unique_ptr<Template> boltTemplate;
};

TEST_F(BikeShootingTest, EveryLevelFiresFromEveryMuzzleInOrder) {
  for (int level : {0, 1, 2, 4, 6, 10}) {
    LevelSelectionManager::levelnumber = level;
    for (SceneObject* b : bolts()) scene().destroy(*b);
    frames(1);
    sound->Stop();
    gun->Shoot();
    EXPECT_EQ(sound->oneShotCount(), 1) << "level " << level;
    const std::vector<SceneObject*> made = bolts();
    ASSERT_EQ(made.size(), 2u) << "level " << level;
    for (int i = 0; i < 2; ++i) {
      const Transform& m = gun->torpedoSpawns.at(i)->transform();
      EXPECT_NEAR(glm::distance(made[static_cast<size_t>(i)]->transform().position(), m.position()), 0, 1e-5f)
          << "level " << level;
      EXPECT_NEAR(math::angle(made[static_cast<size_t>(i)]->transform().forward(), m.forward()), 0, 1e-2f)
          << "level " << level;
    }
  }
}

TEST_F(BikeShootingTest, ABikeWithoutMuzzlesOnlySounds) {
  gun->torpedoSpawns.clear();
  gun->Shoot();
  EXPECT_EQ(sound->oneShotCount(), 1);
  EXPECT_TRUE(bolts().empty());
}

// The fire keys press the button the player sees: two bolts (one per muzzle) per press, none
// from a held key, none while the button is hidden, none from other keys, in every level.
TEST_F(BikeShootingTest, TheFireKeysShootOncePerPressWhileTheButtonIsShown) {
  struct Case {
    const char* what;
    KeyCode key;
    bool buttonShown;
    size_t bolts;
  } cases[] = {
      {"F with the button shown", KeyCode::F, true, 2},
      {"left Ctrl with the button shown", KeyCode::LeftControl, true, 2},
      {"F with the button hidden", KeyCode::F, false, 0},
      {"another key", KeyCode::G, true, 0},
  };
  LevelSelectionManager::levelnumber = 4;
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

}  // namespace
}  // namespace shift::testing

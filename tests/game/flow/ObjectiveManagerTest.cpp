/*
 * Covers the objective screen between level selection and loading. At its first frame the screen
 * copies the text for the static levelnumber into the label, and its two buttons then play a
 * sound, may bring up an ad and request a scene that is current one frame later. The level number
 * must therefore be set after the build and before the first frame.
 */
#include "game/flow/ObjectiveManager.h"

#include <gtest/gtest.h>

#include <string>

#include "MenuScenes.h"
#include "game/flow/LevelSelectionManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::LevelSelectionManager;
using game::ObjectiveManager;

// The objective screen: the label, the button sound and one text per level.
class ObjectiveManagerTest : public MenuScenesTest {
 protected:
  ObjectiveManagerTest() : MenuScenesTest("Objective", 3) { build(10); }

  // Builds the screen with the given number of objective texts, so that a level can be made to
  // lack one. The fixture's pointers refer to the newest scene.
  void build(int texts) {
    engine.scenes().setActiveScene(std::make_unique<Scene>("Objective", 3));
    label = &make("ObjectiveText").addComponent<Text>();
    // A marker that shows whether the start wrote to the label.
    label->text = "as drawn";
    // The object stays inactive until playOnAwake is cleared, so activating it doesn't start the
    // source.
    SceneObject& sound = make("Sound", false);
    ads = &sound.addComponent<AudioSource>();
    ads->playOnAwake = false;
    sound.setActive(true);
    manager = &make("Objective").addComponent<ObjectiveManager>();
    manager->ads = ads;
    manager->btnsnd = "click";
    manager->objectivetxt = label;
    for (int i = 1; i <= texts; ++i) manager->objectives.push_back("objective of level " + std::to_string(i));
  }

  Text* label = nullptr;
  AudioSource* ads = nullptr;
  ObjectiveManager* manager = nullptr;
};

TEST_F(ObjectiveManagerTest, ShowsTheChosenLevelsObjective) {
  for (int level : {1, 4, 10}) {
    SCOPED_TRACE(level);
    build(10);
    LevelSelectionManager::levelnumber = level;
    frames(1);
    EXPECT_EQ(label->text, "objective of level " + std::to_string(level));
  }
}

TEST_F(ObjectiveManagerTest, ALevelWithoutAnObjectiveShowsNothingLogsOnceAndTheScreenRunsOn) {
  struct Case {
    int level;
    int texts;
  };
  // The cases are a number below the range, one above it, and level 4 with three texts, which is a
  // valid level whose text is absent.
  const Case cases[] = {{0, 10}, {11, 10}, {4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " of " << c.texts << " texts");
    build(c.texts);
    Log::clear();
    LevelSelectionManager::levelnumber = c.level;
    frames(2);
    EXPECT_EQ(label->text, "as drawn");
    EXPECT_EQ(logLinesWith("ObjectiveManager.Start on Objective"), 1);
    // The failed start must not disable the buttons, or the player would be stuck here.
    manager->okbutton();
    frames(1);
    EXPECT_EQ(sceneName(), "Loading");
  }
}

TEST_F(ObjectiveManagerTest, OkLoadsTheLoadingScreenAtOnceWhetherOrNotAVideoIsOnOffer) {
  for (AdPolicy policy : {AdPolicy::Watch, AdPolicy::Unavailable}) {
    SCOPED_TRACE(adPolicyName(policy));
    build(10);
    // The service outlives the scene, so a card left by the previous policy has to be cleared
    // before this one is judged.
    AdvertisingService::instance().reset();
    AdvertisingService::instance().setPolicy(policy);
    LevelSelectionManager::levelnumber = 1;
    frames(1);
    manager->okbutton();
    // The card depends on the policy, while the sound and the scene change below happen under
    // both.
    EXPECT_EQ(AdvertisingService::instance().card().shown, policy == AdPolicy::Watch);
    EXPECT_EQ(ads->oneShotCount(), 1);
    frames(1);
    EXPECT_EQ(sceneName(), "Loading");
  }
}

TEST_F(ObjectiveManagerTest, BackShowsAnInterstitialAndLoadsTheLevelSelection) {
  LevelSelectionManager::levelnumber = 2;
  frames(1);
  manager->Backbtn();
  const SponsorCard& card = AdvertisingService::instance().card();
  EXPECT_TRUE(card.shown);
  EXPECT_EQ(card.kind, AdKind::Interstitial);
  // Going back plays the sound once too, as a one-shot on the same source.
  EXPECT_EQ(ads->oneShotCount(), 1);
  frames(1);
  EXPECT_EQ(sceneName(), "LevelSelection");
}

}  // namespace
}  // namespace shift::testing

/*
 * Exercises the level selection from saved progress to scene change. The stored "Locks" number
 * decides which overlays are hidden, a level button writes the static levelnumber and asks for the
 * objective screen, and Back asks for the player selection. Ads, clicks and the level number are
 * checked right after the call, but the scene name only after one more frame, when the requested
 * load takes effect.
 */
#include "game/flow/LevelSelectionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuScenes.h"
#include "game/state/SavedKeys.h"
#include "platform/store/Store.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::LevelSelectionManager;
namespace keys = game::keys;

// The level selection: the click object and the ten lock overlays, all shown in the scene data.
class LevelSelectionManagerTest : public MenuScenesTest {
 protected:
  LevelSelectionManagerTest() : MenuScenesTest("LevelSelection", 2) { build(); }

  // Replaces the scene, so the pointers from an earlier build are gone; click, manager and
  // overlays are all set again here, and the new manager starts on the next frame.
  void build() {
    engine.scenes().setActiveScene(std::make_unique<Scene>("LevelSelection", 2));
    click = &clickObject();
    manager = &make("Levels").addComponent<LevelSelectionManager>();
    overlays.clear();
    for (int i = 1; i <= 10; ++i) {
      overlays.push_back(&make("Lock" + std::to_string(i)));
      manager->LevelLocked.push_back(overlays.back());
    }
  }
  int hiddenOverlays() const {
    int n = 0;
    for (const SceneObject* o : overlays) n += o->activeSelf() ? 0 : 1;
    return n;
  }

  AudioSource* click = nullptr;
  LevelSelectionManager* manager = nullptr;
  std::vector<SceneObject*> overlays;
};

TEST_F(LevelSelectionManagerTest, HidesTheOverlaysOfLevelsOneToLocksPlusOne) {
  struct Case {
    int locks;
    int read;  // a damaged "Locks" reads as the nearest of 0..9
    int hidden;
  };
  // With Locks at 3 the overlays at index 0 to 3 go, which opens levels 1 to 4. 77 reads as 9 and
  // -1 as 0, so level 1 is open at the least and level 10 is the last.
  const Case cases[] = {{0, 0, 1}, {3, 3, 4}, {9, 9, 10}, {12, 9, 10}, {77, 9, 10}, {-1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Locks " << c.locks);
    build();
    Log::clear();
    engine.store().setInt(keys::Locks, c.locks);
    frames(2);
    EXPECT_EQ(hiddenOverlays(), c.hidden);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(overlays[i]->activeSelf(), i > c.read) << "level " << i + 1;
    EXPECT_EQ(logLinesWith("LevelSelectionManager.Start on Levels"), 0);
    EXPECT_EQ(logLinesWith("lock is" + std::to_string(c.read)), 2);  // every frame
  }
}

TEST_F(LevelSelectionManagerTest, StartsTimeAndAudioAndFindsTheClick) {
  // Both values are static and outlive a scene, so a paused game would leave the menu silent and
  // frozen if the first frame didn't reset them.
  AudioListener::pause = true;
  Time::setTimeScale(0);
  frames(1);
  EXPECT_FALSE(AudioListener::pause);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(manager->ButtonClickSound.getOrNull(), &click->object());
}

TEST_F(LevelSelectionManagerTest, ALevelButtonStoresItsLevelAndOpensTheObjectiveScreen) {
  frames(1);
  manager->LoadLevel(7);
  EXPECT_EQ(AdvertisingService::instance().card().kind, AdKind::Interstitial);
  EXPECT_TRUE(AdvertisingService::instance().card().shown);
  EXPECT_EQ(clicks(*click), 1u);
  EXPECT_EQ(LevelSelectionManager::levelnumber, 7);
  frames(1);
  EXPECT_EQ(sceneName(), "Objective");
}

TEST_F(LevelSelectionManagerTest, ALevelOutsideOneToTenIsNeitherStoredNorOpened) {
  for (int level : {0, 11, -3}) {
    SCOPED_TRACE(level);
    build();
    // 4 is a marker: a refused level must leave it in place.
    LevelSelectionManager::levelnumber = 4;
    frames(1);
    Log::clear();
    // The message still reaches its method, so the result is 1; the refusal shows in the log line
    // instead.
    EXPECT_EQ(manager->object().sendMessage("LoadLevel", Arg(level)), 1);
    frames(1);
    EXPECT_EQ(LevelSelectionManager::levelnumber, 4);
    EXPECT_EQ(logLinesWith("LevelSelectionManager.LoadLevel on Levels"), 1);
    EXPECT_EQ(sceneName(), "LevelSelection");
  }
}

TEST_F(LevelSelectionManagerTest, BackOffersAVideoClicksAndLoadsThePlayerSelectionByName) {
  frames(1);
  manager->Back();
  EXPECT_EQ(AdvertisingService::instance().card().kind, AdKind::RewardedVideo);
  EXPECT_EQ(clicks(*click), 1u);
  frames(1);
  EXPECT_EQ(sceneName(), "PlayerSelection");
}

}  // namespace
}  // namespace shift::testing

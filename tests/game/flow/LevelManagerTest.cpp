/*
 * Checks that the first frame of the gameplay scene activates the one mission matching the static
 * level number, and none when that number has no mission. A case rebuilds the scene, writes
 * LevelSelectionManager::levelnumber and then runs frames, because the number has to be in place
 * before the manager starts.
 */
#include "game/flow/LevelManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuScenes.h"
#include "game/flow/LevelSelectionManager.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::LevelSelectionManager;

// The mission root with its ten inactive mission objects.
class LevelManagerTest : public MenuScenesTest {
 protected:
  LevelManagerTest() : MenuScenesTest("Gameplay", 5) {}
  void build() {
    engine.scenes().setActiveScene(std::make_unique<Scene>("Gameplay", 5));
    SceneObject& root = make("Missions");
    root.addComponent<game::LevelManager>();
    missions.clear();
    // Missions are inactive children of the root in level order, so level n sits at index n - 1:
    // level 4 must activate missions[3].
    for (int i = 1; i <= 10; ++i) missions.push_back(&make("Level" + std::to_string(i), false, &root));
  }
  std::vector<SceneObject*> missions;
};

TEST_F(LevelManagerTest, ActivatesOnlyTheChosenLevelsMission) {
  for (int level : {1, 4, 10}) {
    SCOPED_TRACE(level);
    build();
    Log::clear();
    LevelSelectionManager::levelnumber = level;
    frames(1);
    EXPECT_TRUE(Log::contains("levelselection num" + std::to_string(level)));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(missions[i]->activeSelf(), i == level - 1) << "mission " << i + 1;
  }
}

TEST_F(LevelManagerTest, ALevelWithoutAMissionActivatesNothingAndLogsOnce) {
  for (int level : {0, 11}) {
    SCOPED_TRACE(level);
    build();
    Log::clear();
    LevelSelectionManager::levelnumber = level;
    // The second frame shows that a failed start isn't repeated: the log still has one line.
    frames(2);
    for (SceneObject* m : missions) EXPECT_FALSE(m->activeSelf()) << m->name();
    EXPECT_EQ(logLinesWith("LevelManager.Start on Missions"), 1);
  }
}

}  // namespace
}  // namespace shift::testing

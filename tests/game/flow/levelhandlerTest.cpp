#include "game/flow/levelhandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuScenes.h"
#include "game/ShippedScene.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class levelhandlerTest : public MenuScenesTest {
 protected:
  levelhandlerTest() : MenuScenesTest("Gameplay", 5) {}
};

TEST_F(levelhandlerTest, HidesItsThirdObjectOrLogsOnceWhenItHasNone) {
  for (int entries : {3, 4, 2}) {
    SCOPED_TRACE(entries);
    engine.scenes().setActiveScene(std::make_unique<Scene>("Gameplay", 5));
    Log::clear();
    auto& handler = make("LevelObjects").addComponent<game::levelhandler>();
    std::vector<SceneObject*> objects;
    for (int i = 0; i < entries; ++i) {
      objects.push_back(&make("Object" + std::to_string(i)));
      handler.ene.push_back(objects.back());
    }
    frames(1);
    for (int i = 0; i < entries; ++i) EXPECT_EQ(objects[i]->activeSelf(), i != 2) << "entry " << i;
    EXPECT_EQ(logLinesWith("levelhandler.Start on LevelObjects"), entries < 3 ? 1 : 0);
  }
}

// In the shipped gameplay scene level 6 keeps the traffic car that turns through the crossing where
// its second enemy car waits off the streets; every other level leaves the traffic alone.
class levelhandlerInGameplayTest : public ShippedSceneTest {};

TEST_F(levelhandlerInGameplayTest, LevelSixHidesTheTrafficCarOnItsEnemysCrossingAndOnlyLevelSix) {
  for (int level : {6, 1, 9}) {
    SCOPED_TRACE(level);
    ASSERT_NO_FATAL_FAILURE(load("Gameplay", level));
    frames(2);
    EXPECT_EQ(at("Traffic/TrafficCar5").activeSelf(), level != 6);
    EXPECT_TRUE(at("Traffic/TrafficCar4").activeSelf());
    EXPECT_TRUE(at("LevelManager/Mission6/Battle/EnemyCar1").activeSelf()) << "the first two entries stay";
    EXPECT_TRUE(at("LevelManager/Mission6/Battle/EnemyCar2").activeSelf());
  }
}

}  // namespace
}  // namespace shift::testing

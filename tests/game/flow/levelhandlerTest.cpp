#include "game/flow/levelhandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuScenes.h"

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

}  // namespace
}  // namespace shift::testing

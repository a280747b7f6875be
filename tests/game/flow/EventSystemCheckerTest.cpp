/*
 * Checks that a scene with a checker ends up with one event system, whether the scene brings its
 * own or the checker has to make it. The tests load small prepared scenes, run a frame or two so
 * the checker can act, then compare two counts: objects named EventSystem and components of that
 * class.
 */
#include "game/flow/EventSystemChecker.h"

#include <gtest/gtest.h>

#include "game/flow/DontDestroy.h"
#include "UtilityScenes.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::EventSystemChecker;

class EventSystemCheckerTest : public UtilityScenesTest {
 protected:
  int eventSystems() { return static_cast<int>(scene().findComponents(EventSystem::staticClass(), true).size()); }
};

TEST_F(EventSystemCheckerTest, ASceneLoadedWithoutAnEventSystemGetsExactlyOne) {
  load("WithChecker");
  frames(2);
  EXPECT_EQ(countNamed("EventSystem"), 1);
  EXPECT_EQ(eventSystems(), 1);
  SceneObject* made = scene().find("EventSystem");
  ASSERT_NE(made, nullptr);
  auto* module = made->getComponent<StandaloneInputModule>();
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(module->forceModuleActive);
}

TEST_F(EventSystemCheckerTest, ASceneWithItsOwnEventSystemGetsNone) {
  load("WithCheckerAndEventSystem");
  frames(2);
  // The scene's own component sits on an object of another name, so 0 by name with 1 by component
  // means nothing was added.
  EXPECT_EQ(countNamed("EventSystem"), 0);
  EXPECT_EQ(eventSystems(), 1);
}

TEST_F(EventSystemCheckerTest, AKeptCheckerChecksEverySceneItIsCarriedInto) {
  SceneObject& keeper = scene().createObject("Keeper");
  keeper.addComponent<game::DontDestroy>();
  keeper.addComponent<EventSystemChecker>();
  frames(1);
  EXPECT_EQ(countNamed("EventSystem"), 1) << "the scene it started in";
  struct Step {
    const char* scene;
    int made;
  };
  // Going back to Plain last shows that the keeper checks again after a scene where it had nothing
  // to make.
  const Step steps[] = {{"Plain", 1}, {"WithEventSystem", 0}, {"Plain", 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.scene);
    load(s.scene);
    frames(1);
    EXPECT_EQ(countNamed("EventSystem"), s.made);
    EXPECT_EQ(eventSystems(), 1);
    EXPECT_EQ(countNamed("Keeper"), 1);
  }
}

TEST_F(EventSystemCheckerTest, ScenesWithoutACheckerAreLeftAlone) {
  load("WithChecker");
  load("Plain");
  EXPECT_EQ(eventSystems(), 0);
}

}  // namespace
}  // namespace shift::testing

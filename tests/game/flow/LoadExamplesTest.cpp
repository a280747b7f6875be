/*
 * Checks that a scene request takes effect at the next frame and replaces the whole scene, and
 * that a name outside the build list is logged and leaves the current scene running.
 */
#include "game/flow/LoadExamples.h"

#include <gtest/gtest.h>

#include "UtilityScenes.h"
#include "platform/core/Log.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class LoadExamplesTest : public UtilityScenesTest {};

TEST_F(LoadExamplesTest, ButtonLoadsTheSceneItNamesAtTheNextFrame) {
  auto& loader = scene().createObject("Menu").addComponent<game::LoadExamples>();
  // Goes through the lookup by name, so the string argument's conversion is covered too. The
  // loader dies with its scene in the frame below and must not be used after it.
  loader.callMethod("LoadExample", Arg(std::string("WithEventSystem")));
  EXPECT_EQ(scene().name(), "Test");
  frames(1);
  EXPECT_EQ(scene().name(), "WithEventSystem");
  EXPECT_EQ(scene().find("Menu"), nullptr) << "the scene is replaced";
}

TEST_F(LoadExamplesTest, AnUnknownNameKeepsTheCurrentScene) {
  auto& loader = scene().createObject("Menu").addComponent<game::LoadExamples>();
  loader.LoadExample("Nowhere");
  frames(1);
  EXPECT_EQ(scene().name(), "Test");
  EXPECT_TRUE(Log::contains("Scene 'Nowhere' is not in the build list"));
}

}  // namespace
}  // namespace shift::testing

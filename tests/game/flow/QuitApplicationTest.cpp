/*
 * Checks that the quit component asks the engine to stop when called, and not merely by being in
 * the scene.
 */
#include "game/flow/QuitApplication.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {

class QuitApplicationTest : public EngineTest {};

TEST_F(QuitApplicationTest, TheQuitButtonEndsTheFrameLoop) {
  auto& quitter = scene().createObject("ExitButton").addComponent<game::QuitApplication>();
  frames(1);
  EXPECT_FALSE(engine.quitRequested());
  // Called by name, so the method's registration is tested too.
  quitter.callMethod("Quit");
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace shift::testing

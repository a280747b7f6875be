/*
 * Checks that the toggle's value reaches the current gesture layer, and that the call is accepted
 * when there is none.
 */
#include "game/flow/UICompatibility.h"

#include <gtest/gtest.h>

#include "platform/input/TouchGestures.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class UICompatibilityTest : public EngineTest {
 protected:
  game::UICompatibility& toggle() { return scene().createObject("Toggle").addComponent<game::UICompatibility>(); }
};

TEST_F(UICompatibilityTest, SetsTheGestureLayersUserInterfaceMode) {
  auto& gestures = scene().createObject("Gestures").addComponent<TouchGestures>();
  auto& t = toggle();
  frames(1);
  // Going back to false at the end shows that the mode can be switched off again after being on.
  for (bool value : {false, true, false}) {
    t.callMethod("SetCompatibility", Arg(value));
    EXPECT_EQ(gestures.uiMode, value);
  }
}

TEST_F(UICompatibilityTest, WithoutAGestureLayerNothingHappens) {
  auto& t = toggle();
  frames(1);
  // Confirms the precondition, as a layer left active would hide the case tested here.
  EXPECT_EQ(TouchGestures::current(), nullptr);
  t.SetCompatibility(false);
  frames(1);
  SUCCEED() << "no error, no effect";
}

}  // namespace
}  // namespace shift::testing

/*
 * Checks how action names in braces turn into the names of the keys or pad buttons bound to them.
 * The first test calls the resolver directly for both devices; the second lets a component write
 * the result into the Text beside it. There the label is read after a frame has run, because
 * rebinding, a change of device and a new pattern reach it in the frame update.
 */
#include "platform/ui/BindingText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/input/Actions.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

using BindingTextTest = EngineTest;

// A group joined by slashes yields one name per action or a shared one such as "Left stick".
// Unknown, empty and unclosed braces stay in the text as written.
TEST_F(BindingTextTest, NamesTheBindingsOfTheKeyboardOrThePad) {
  struct Case {
    const char* pattern;
    const char* keys;
    const char* pad;
  } cases[] = {
      {"TO CAR  [{transform}]", "TO CAR  [T]", "TO CAR  [RB]"},
      {"[{punch}] punch", "[H] punch", "[X] punch"},
      {"[{walk-forward/walk-left/walk-back/walk-right}] walk", "[WASD] walk", "[Left stick] walk"},
      {"{steer-left/steer-right}", "AD", "Left stick"},
      {"{race/reverse}", "WS", "RT LT"},
      {"{no-such-action} and {transform", "{no-such-action} and {transform", "{no-such-action} and {transform"},
      {"{} {pause}", "{} Esc", "{} Start"},
      {"no braces", "no braces", "no braces"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(BindingText::resolve(c.pattern, false), c.keys);
    EXPECT_EQ(BindingText::resolve(c.pattern, true), c.pad);
  }
  Actions::bindKey("walk-forward", KeyCode::UpArrow);
  // "Up" is longer than one letter, so the names are set apart by spaces; run together they would
  // read "UpASD".
  EXPECT_EQ(BindingText::resolve("{walk-forward/walk-left/walk-back/walk-right}", false), "Up A S D");
}

TEST_F(BindingTextTest, TheLabelFollowsARebindingAndTheDeviceUsedLast) {
  SceneObject& o = scene().createObject("Label");
  Text& text = o.addComponent<Text>();
  BindingText& binding = o.addComponent<BindingText>();
  binding.pattern = "TO CAR  [{transform}]";
  frames(1);
  EXPECT_EQ(text.text, "TO CAR  [T]");
  Actions::bindKey("transform", KeyCode::Y);
  frames(1);
  EXPECT_EQ(text.text, "TO CAR  [Y]");
  InputFeed::setGamepadConnected(true);
  // The South press makes the pad the device used last. The label then shows RB, since the
  // rebinding to Y concerned only the key.
  InputFeed::setGamepadButton(GamepadButton::South, true);
  frames(1);
  EXPECT_EQ(text.text, "TO CAR  [RB]");
  InputFeed::key(KeyCode::A, true);
  frames(1);
  EXPECT_EQ(text.text, "TO CAR  [Y]");

  // Remembers where the log ends, so the later search cannot be satisfied by an older line.
  const size_t from = Log::lines().size();
  binding.pattern = "[{fly}]";
  Actions::bindKey("transform", KeyCode::T);
  frames(2);
  EXPECT_EQ(text.text, "[{fly}]");
  EXPECT_TRUE(Log::contains("BindingText on Label: \"[{fly}]\" names an action that does not exist", from));
}

}  // namespace
}  // namespace shift::testing

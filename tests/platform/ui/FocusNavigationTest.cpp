/*
 * Moves a visible focus between controls by arrow keys, d-pad and stick, and presses the focused
 * one with Return or the pad's South button. Input is set in the feed and read when a frame runs,
 * so the helpers run a frame after each press and each release. The first press only shows the
 * focus; later ones move it, and a pointer press hides it again. The buttons carry different
 * numbers, and the probe's last number tells which one was pressed. Further tests cover dialogs,
 * scene changes, pauses, sliders and key repeat.
 */
#include "platform/ui/FocusNavigation.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/scene/Time.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// A menu of six buttons in two columns (arguments 1..6, row by row from the top), as the main
// menu or the level grid lay theirs out.
class FocusNavigationTest : public UiTest {
 protected:
  // Even indices go left and odd ones right, and i / 2 is the row. Index 3, for example, gets x
  // 150 and y 150 - 150 * 1 = 0, and reports 4 when pressed. The expected numbers in the tests are
  // this index plus one.
  FocusNavigationTest() {
    for (int i = 0; i < 6; ++i)
      grid[i] = &button("B" + std::to_string(i + 1), canvas->object(),
                        {i % 2 == 0 ? -150.0f : 150.0f, 150.0f - 150.0f * static_cast<float>(i / 2)}, {200, 60}, i + 1);
  }
  // The frame after the release matters: without it a second call with the same key would look
  // like one long hold instead of a new press.
  void key(KeyCode k) {
    InputFeed::key(k, true);
    frames(1);
    InputFeed::key(k, false);
    frames(1);
  }
  void pad(GamepadButton b) {
    InputFeed::setGamepadButton(b, true);
    frames(1);
    InputFeed::setGamepadButton(b, false);
    frames(1);
  }
  Selectable* focused() { return UiSystem::current()->focus().focused(); }
  // Counts the boxes in the current draw list. The focus frame is the one thing here drawn that
  // way, so 4 means it is visible and 0 that it is not.
  int boxes() {
    int n = 0;
    for (const GuiCommand& c : Gui::commands()) n += c.kind == GuiCommand::Kind::Box ? 1 : 0;
    return n;
  }

  // Points at controls of the scene built in the constructor. Tests that call freshScene build
  // their own controls and do not use this array afterwards.
  Button* grid[6] = {};
};

TEST_F(FocusNavigationTest, TheFirstKeyShowsTheFocusAndArrowsMoveItToTheNearestControlThatWay) {
  frames(1);
  EXPECT_EQ(focused(), nullptr);
  EXPECT_EQ(boxes(), 0) << "no frame before a key is used";
  key(KeyCode::DownArrow);
  EXPECT_EQ(focused(), grid[0]) << "the first key only shows the focus, on the first control";
  EXPECT_EQ(boxes(), 4) << "a frame of four bars around it";
  // Walks the grid and also runs into its edges: down from 6 stays on 6 and left from 1 stays on
  // 1, so the focus does not wrap round. The walk ends on button 1, which is why Return then
  // reports 1.
  struct Step {
    KeyCode key;
    int expected;  // 1..6
  } steps[] = {
      {KeyCode::DownArrow, 3}, {KeyCode::RightArrow, 4}, {KeyCode::DownArrow, 6}, {KeyCode::DownArrow, 6},
      {KeyCode::LeftArrow, 5}, {KeyCode::UpArrow, 3},    {KeyCode::UpArrow, 1},   {KeyCode::LeftArrow, 1},
  };
  for (const Step& s : steps) {
    key(s.key);
    EXPECT_EQ(focused(), grid[s.expected - 1]) << "after key " << static_cast<int>(s.key);
  }
  EXPECT_EQ(probe->hits, 0) << "moving presses nothing";
  key(KeyCode::Return);
  EXPECT_EQ(probe->hits, 1);
  EXPECT_EQ(probe->lastInt, 1);
}

// After the press that shows the focus on 1, right leads to 2 and down to 4, so South reports 4.
// The stick's -1 on LeftY means down and leads on to 6.
TEST_F(FocusNavigationTest, ThePadsDPadMovesAndItsSouthButtonPresses) {
  InputFeed::setGamepadConnected(true);
  pad(GamepadButton::DPadRight);  // shows the focus
  pad(GamepadButton::DPadRight);
  pad(GamepadButton::DPadDown);
  pad(GamepadButton::South);
  EXPECT_EQ(probe->lastInt, 4);
  // A flick of the left stick steps once, however long it is held.
  InputFeed::setGamepadAxis(GamepadAxis::LeftY, -1);
  frames(5);
  InputFeed::setGamepadAxis(GamepadAxis::LeftY, 0);
  frames(1);
  EXPECT_EQ(focused(), grid[5]);
}

TEST_F(FocusNavigationTest, ADialogTakesTheFocusAndEscPressesItsCancelButton) {
  key(KeyCode::DownArrow);
  key(KeyCode::DownArrow);
  ASSERT_EQ(focused(), grid[2]);
  // A dimmed panel over the whole menu with Yes and No; No is the way back.
  Image& shade = image("Dialog", canvas->object(), {0, 0}, {1280, 720});
  button("Yes", shade.object(), {-100, 0}, {160, 60}, 10);
  Button& no = button("No", shade.object(), {100, 0}, {160, 60}, 11);
  no.cancel = true;
  frames(1);
  EXPECT_EQ(focused()->object().name(), "Yes") << "the covered menu lost the focus to the dialog";
  key(KeyCode::DownArrow);
  EXPECT_EQ(focused()->object().name(), "Yes") << "nothing of the menu below is reachable";
  // Sent by hand and not through key(), which would run the release frame too; cancelTaken has to
  // be read in the very frame of the press.
  InputFeed::key(KeyCode::Escape, true);
  frames(1);
  EXPECT_TRUE(FocusNavigation::cancelTaken());
  EXPECT_EQ(probe->lastInt, 11);
  InputFeed::key(KeyCode::Escape, false);
  frames(1);
  EXPECT_FALSE(FocusNavigation::cancelTaken()) << "only in the frame of the press";
  shade.object().setActive(false);
  frames(1);
  EXPECT_EQ(focused(), grid[2]) << "back on the menu, the focus is where it was before the dialog";
}

TEST_F(FocusNavigationTest, AClosedDialogGivesTheFocusBackToTheControlThatOpenedIt) {
  // Two dialogs, the second opened from the first; each dimmed over all below it.
  auto dialog = [&](const char* name) -> SceneObject& {
    Image& shade = image(name, canvas->object(), {0, 0}, {1280, 720});
    button(std::string(name) + "Yes", shade.object(), {-100, 0}, {160, 60}, 10);
    Button& no = button(std::string(name) + "No", shade.object(), {100, 0}, {160, 60}, 11);
    no.cancel = true;
    shade.object().setActive(false);
    return shade.object();
  };
  SceneObject& first = dialog("First");
  SceneObject& second = dialog("Second");
  enum class Close { Esc, ReturnOnNo, ByCode };
  // Each case opens the dialog with the focus on a different button, so falling back to the first
  // control could not pass for a proper return.
  struct Case {
    const char* what;
    Close close;
    bool nested;  // the second dialog opened from the first's Yes, closed first
    int opener;   // 1..6
  } cases[] = {
      {"Esc", Close::Esc, false, 4},
      {"Return on No", Close::ReturnOnNo, false, 6},
      {"closed by the game", Close::ByCode, false, 2},
      {"a dialog from a dialog, both by Esc", Close::Esc, true, 3},
  };
  // Needed once before the cases: until a key has been used no focus is shown and focused() gives
  // null.
  key(KeyCode::DownArrow);  // shows the focus
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the focus on the opener without pressing it. The frame must run before the dialog
    // opens, so that the opener is the focus to go back to.
    UiSystem::current()->focus().focus(grid[c.opener - 1]);
    frames(1);
    // Closes in two parts, first the key presses of the case, then hiding the object. For No the
    // focus starts on Yes, so one step right comes before Return; closing by code presses nothing
    // at all.
    auto close = [&](SceneObject& d) {
      switch (c.close) {
        case Close::Esc: key(KeyCode::Escape); break;
        case Close::ReturnOnNo:
          key(KeyCode::RightArrow);
          key(KeyCode::Return);
          break;
        case Close::ByCode: break;
      }
      // The probe stands for the dialog's own handler: the game hides it.
      d.setActive(false);
      frames(1);
    };
    first.setActive(true);
    frames(1);
    ASSERT_EQ(focused()->object().name(), "FirstYes");
    // The focus is on FirstYes when the second dialog opens, so closing the second has to lead
    // there, and closing the first then leads back to the grid.
    if (c.nested) {
      second.setActive(true);
      frames(1);
      ASSERT_EQ(focused()->object().name(), "SecondYes");
      close(second);
      EXPECT_EQ(focused()->object().name(), "FirstYes") << "back on the first dialog's opener";
    }
    close(first);
    EXPECT_EQ(focused(), grid[c.opener - 1]);
  }
  // An opener that went away while the dialog was up: the screen's first control takes the focus.
  UiSystem::current()->focus().focus(grid[4]);
  frames(1);
  first.setActive(true);
  frames(1);
  grid[4]->object().setActive(false);
  first.setActive(false);
  frames(1);
  EXPECT_EQ(focused(), grid[0]);
}

// The tap at {100, 100} misses all six buttons, whose left edge is at x 390, so the press alone
// hides the focus. Whether it is shown outlives the scene: in the new one the first Return already
// presses and is not spent on showing.
TEST_F(FocusNavigationTest, APointerPressHidesTheFocusAndItStaysShownAcrossScenes) {
  key(KeyCode::RightArrow);
  EXPECT_TRUE(FocusNavigation::shown());
  tap({100, 100});
  EXPECT_FALSE(FocusNavigation::shown());
  EXPECT_EQ(focused(), nullptr);
  EXPECT_EQ(boxes(), 0);
  key(KeyCode::RightArrow);
  freshScene();
  button("Only", canvas->object(), {0, 0}, {200, 60}, 7);
  frames(1);
  EXPECT_EQ(focused()->object().name(), "Only") << "a new screen shows its focus at once";
  key(KeyCode::Return);
  EXPECT_EQ(probe->lastInt, 7);
}

TEST_F(FocusNavigationTest, ALevelKeepsTheFocusForItsPausesAndTheCardsMarkedForPlay) {
  // With this switch on, keys neither show nor press anything while time runs. At time scale 0 the
  // focus appears on button 1 and moves as usual.
  eventSystem->getComponent<EventSystem>()->focusOnlyWhilePaused = true;
  key(KeyCode::DownArrow);
  key(KeyCode::DownArrow);
  EXPECT_EQ(focused(), nullptr) << "while time runs the arrows are the player's";
  key(KeyCode::Return);
  EXPECT_EQ(probe->hits, 0);
  Time::setTimeScale(0);
  frames(1);
  EXPECT_EQ(focused(), grid[0]);
  key(KeyCode::DownArrow);
  EXPECT_EQ(focused(), grid[2]);
  Time::setTimeScale(1);
  // The one control marked for play, so when time runs again the focus jumps here from button 3,
  // and Return presses it.
  grid[5]->focusWhilePlaying = true;
  frames(1);
  EXPECT_EQ(focused(), grid[5]) << "a card shown during play";
  key(KeyCode::Return);
  EXPECT_EQ(probe->lastInt, 6);
}

// With no step set, the slider moves by 10 on its range of 0 to 100: twice right makes 70, once
// left 60. Left and right are used up by the slider while Down still leaves it, for the toggle
// underneath.
TEST_F(FocusNavigationTest, ToggleFlipsAndASlidersLeftAndRightStepItsValue) {
  freshScene();
  SceneObject& bar = image("Volume", canvas->object(), {0, 100}, {300, 30}).object();
  auto& slider = bar.addComponent<Slider>();
  slider.maxValue = 100;
  slider.value = 50;
  SceneObject& box = image("Fullscreen", canvas->object(), {0, -100}, {60, 60}).object();
  auto& toggle = box.addComponent<Toggle>();
  key(KeyCode::RightArrow);  // shows the focus on the slider
  key(KeyCode::RightArrow);
  key(KeyCode::RightArrow);
  EXPECT_FLOAT_EQ(slider.value, 70);
  key(KeyCode::LeftArrow);
  EXPECT_FLOAT_EQ(slider.value, 60);
  // A slider with a step of its own moves by it: a percent slider in fives.
  slider.step = 5;
  key(KeyCode::RightArrow);
  EXPECT_FLOAT_EQ(slider.value, 65);
  key(KeyCode::DownArrow);
  key(KeyCode::Return);
  EXPECT_TRUE(toggle.isOn);
  key(KeyCode::Return);
  EXPECT_FALSE(toggle.isOn);
}

// The press moves at once, the first repeat comes at 0.4 s and the next at 0.52 s. The d-pad's up
// held 0.6 s from 5 goes to 3, then to 1, and the repeat at 0.52 s finds nothing further up.
TEST_F(FocusNavigationTest, AHeldArrowOrDPadRepeatsTheMoveAfterADelay) {
  InputFeed::setGamepadConnected(true);
  key(KeyCode::DownArrow);  // shows the focus
  struct Case {
    const char* what;
    KeyCode key;  // None: the d-pad's button
    GamepadButton button;
    int from;     // 1..6
    int frames;   // held this long at 60 a second
    int expected;
  } cases[] = {
      {"down held 0.3 s moves once", KeyCode::DownArrow, GamepadButton::Count, 1, 18, 3},
      {"down held 0.45 s moves again at 0.4 s", KeyCode::DownArrow, GamepadButton::Count, 1, 27, 5},
      {"the d-pad's up held 0.6 s stops at the top", KeyCode::None, GamepadButton::DPadUp, 5, 36, 1},
      {"right held 1 s stops at the edge", KeyCode::RightArrow, GamepadButton::Count, 3, 60, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiSystem::current()->focus().focus(grid[c.from - 1]);
    // Sends either the key or the pad's button. In the key cases the button is only a filler and
    // is not read.
    auto hold = [&](bool down) {
      if (c.key != KeyCode::None) InputFeed::key(c.key, down);
      else InputFeed::setGamepadButton(c.button, down);
    };
    hold(true);
    frames(c.frames);
    hold(false);
    // Lets the release take effect before the next case, so its hold begins with a new press and a
    // full delay.
    frames(1);
    EXPECT_EQ(focused(), grid[c.expected - 1]);
  }
  EXPECT_EQ(probe->hits, 0) << "repeats move, never press";
}

// The pedal and the switched-off button come first in the scene and lie higher, yet the first key
// lands on "On", and going up from there finds no control that may take the focus.
TEST_F(FocusNavigationTest, HeldAndSwitchedOffControlsNeverTakeTheFocus) {
  freshScene();
  SceneObject& pedal = image("Race", canvas->object(), {0, 100}, {200, 60}).object();
  pedal.addComponent<HoldButton>();
  Button& off = button("Off", canvas->object(), {0, 0}, {200, 60}, 1);
  off.interactable = false;
  Button& on = button("On", canvas->object(), {0, -100}, {200, 60}, 2);
  key(KeyCode::UpArrow);
  EXPECT_EQ(focused(), &on);
  key(KeyCode::UpArrow);
  EXPECT_EQ(focused(), &on);
}

}  // namespace
}  // namespace shift::testing

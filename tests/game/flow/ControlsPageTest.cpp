/*
 * Plays the part of someone using the controls page: it clicks entries, feeds keys, buttons and
 * sticks, moves sliders, and checks the shown texts, the bindings in force and the stored values.
 * The fixture wires the page by hand and opens it, so each test starts from a filled page with
 * default bindings. A rebinding starts with a click, which puts the action's id in waitingFor; the
 * next accepted input ends the wait, is saved and may hand the old input to other actions. Input
 * is fed between frames, so each step needs a frame before its effect can be checked.
 */
#include "game/flow/ControlsPage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/state/GameActions.h"
#include "platform/input/Actions.h"
#include "platform/input/Input.h"
#include "platform/input/PadSettings.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::ControlsPage;
using K = KeyCode;
using B = GamepadButton;

// The page with its templates (a row: Label, Key and Pad entries with their texts; a heading with
// its Title), two columns and the note.
class ControlsPageTest : public EngineTest {
 protected:
  // Order matters here: templates, columns, note and sliders are all assigned before the first
  // frame and OpenControls, which fills the columns from them.
  ControlsPageTest() {
    SceneObject& menu = scene().createObject("Menu");
    page = &menu.addComponent<ControlsPage>();
    SceneObject& panel = scene().createObject("Controls");
    panel.setActive(false);
    page->page = &panel;
    // Gives each child a RectTransform, which the columns and the pad's block fetch and size
    // further down.
    auto child = [&](SceneObject& parent, const char* name) -> SceneObject& {
      SceneObject& o = scene().createObject(name, &parent);
      o.addComponent<RectTransform>();
      return o;
    };
    SceneObject& row = child(panel, "RowTemplate");
    child(row, "Label").addComponent<Text>();
    for (const char* cell : {"Key", "Pad"}) {
      SceneObject& c = child(row, cell);
      c.addComponent<Button>();
      child(c, "Text").addComponent<Text>();
    }
    // Templates stay inactive so that only the rows made from them show.
    row.setActive(false);
    page->rowTemplate = &row;
    SceneObject& heading = child(panel, "HeadingTemplate");
    child(heading, "Title").addComponent<Text>();
    heading.setActive(false);
    page->headingTemplate = &heading;
    for (const char* name : {"Column1", "Column2"}) {
      auto* rt = child(panel, name).getComponent<RectTransform>();
      // Room for 40 rows of 27, the rowHeight set below, so 1080 in all.
      rt->sizeDelta = {390, 40 * 27};
      page->columns.push_back(rt);
    }
    page->note = &child(panel, "Note").addComponent<Text>();
    page->rowHeight = 27;
    // The pad's block: four percent sliders, each with its Value text.
    SceneObject& block = child(panel, "PadResponse");
    block.getComponent<RectTransform>()->sizeDelta = {390, 3 * 27};
    // This array and the names below run in step: indexes 0 and 1 are the dead zones (0 to 90
    // percent), 2 and 3 the sensitivities (25 to 400). Reordering one without the other gives a
    // slider the wrong range.
    Ref<Slider>* sliders[4] = {&page->stickDeadZone, &page->triggerDeadZone, &page->stickSensitivity,
                               &page->triggerSensitivity};
    const char* names[4] = {"StickDeadZone", "TriggerDeadZone", "StickSensitivity", "TriggerSensitivity"};
    for (int i = 0; i < 4; ++i) {
      SceneObject& o = child(block, names[i]);
      auto& slider = o.addComponent<Slider>();
      slider.wholeNumbers = true;
      slider.minValue = i < 2 ? 0 : 25;
      slider.maxValue = i < 2 ? 90 : 400;
      child(o, "Value").addComponent<Text>();
      *sliders[i] = &slider;
    }
    page->padBlock = &block;
    frames(1);
    page->OpenControls();
  }
  // Rows are named by action id and may sit in either column. An unknown id throws, so callers can
  // use the result without a null check.
  SceneObject& row(std::string_view id) {
    for (auto& column : page->columns)
      if (Transform* t = column->object().transform().find(id)) return t->object();
    throw std::runtime_error("no row " + std::string(id));
  }
  std::string shown(std::string_view id, const char* cell) {
    return row(id).transform().find(std::string(cell) + "/Text")->object().getComponent<Text>()->text;
  }
  void clickEntry(std::string_view id, const char* cell) {
    row(id).transform().find(cell)->object().getComponent<Button>()->click();
    frames(1);
  }
  // Press and release get a frame each, so the press is seen while the key is down and nothing
  // stays held for the next step.
  void tapKey(KeyCode k) {
    InputFeed::key(k, true);
    frames(1);
    InputFeed::key(k, false);
    frames(1);
  }
  void tapPad(B b) {
    InputFeed::setGamepadButton(b, true);
    frames(1);
    InputFeed::setGamepadButton(b, false);
    frames(1);
  }
  Store& store() { return engine.store(); }
  ControlsPage* page = nullptr;
};

TEST_F(ControlsPageTest, ListsEverySectionsActionsWithTheirKeysAndFirstPadInput) {
  // The columns should hold one child per action, one heading per section and the pad's block,
  // with nothing left out or made twice.
  int rows = 0;
  for (const game::actions::Section& s : game::actions::sections()) rows += static_cast<int>(s.ids.size());
  int made = 0;
  for (auto& column : page->columns)
    for (int i = 0; i < column->object().transform().childCount(); ++i) made += 1;
  EXPECT_EQ(made, rows + static_cast<int>(game::actions::sections().size()) + 1) << "and the pad's block";
  struct Case {
    std::string_view id;
    const char* keys;
    const char* pad;
  } cases[] = {
      {"transform", "T", "RB"},         {"walk-forward", "W / Up", "Left stick up"}, {"punch", "H", "X"},
      {"sub-fire", "Space / Left Ctrl", "A"}, {"bike-lift", "L Shift / R Shift", "LB"}, {"sub-pause", "P / Esc", "Start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id));
    EXPECT_EQ(shown(c.id, "Key"), c.keys);
    EXPECT_EQ(shown(c.id, "Pad"), c.pad);
  }
  EXPECT_EQ(row("transform").transform().find("Label")->object().getComponent<Text>()->text, "robot / car");
}

TEST_F(ControlsPageTest, ThePadSlidersShowTheResponseInForceApplyAtOnceAndResetPutsThemBack) {
  // Under the last rows of a column with room, not over them.
  ASSERT_NE(page->padBlock->transform().parent(), nullptr);
  // The fixture puts the block straight under Controls, so any other parent shows that opening the
  // page moved it into a column.
  EXPECT_NE(page->padBlock->transform().parent()->object().name(), "Controls");
  auto value = [](Slider* s) { return s->object().transform().find("Value")->object().getComponent<Text>()->text; };
  EXPECT_EQ(page->stickDeadZone->value, 20);
  EXPECT_EQ(value(&*page->stickDeadZone), "20%");
  EXPECT_EQ(value(&*page->triggerSensitivity), "100%");

  // The member pointers pair each slider with the PadResponse field it drives, so one loop covers
  // all four. The last case sets 900, which the slider holds to its maximum of 400, so Input
  // answers 4.0.
  struct Case {
    const char* what;
    Ref<Slider> ControlsPage::*slider;
    float set;
    float PadResponse::*field;
    std::string_view key;
    float inForce;  // what Input answers with afterwards
    const char* shown;
  } cases[] = {
      {"stick dead zone", &ControlsPage::stickDeadZone, 35, &PadResponse::stickDeadZone, PadSettings::kStickDeadZoneKey,
       0.35f, "35%"},
      {"trigger dead zone", &ControlsPage::triggerDeadZone, 0, &PadResponse::triggerDeadZone,
       PadSettings::kTriggerDeadZoneKey, 0, "0%"},
      {"stick sensitivity", &ControlsPage::stickSensitivity, 150, &PadResponse::stickSensitivity,
       PadSettings::kStickSensitivityKey, 1.5f, "150%"},
      {"trigger sensitivity past its end", &ControlsPage::triggerSensitivity, 900, &PadResponse::triggerSensitivity,
       PadSettings::kTriggerSensitivityKey, 4.0f, "400%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Slider* s = (page->*c.slider).getOrNull();
    s->setValue(c.set);
    EXPECT_FLOAT_EQ(Input::padResponse().*c.field, c.inForce) << "in force at once";
    // The store keeps whole percents, 0.35 as 35. Rounding matters because 0.35f times 100 can
    // land just under 35, and the fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(store().getInt(c.key, -1), static_cast<int>(std::lround(c.inForce * 100)));
    EXPECT_EQ(value(s), c.shown);
  }
  // The others kept what they had.
  EXPECT_FLOAT_EQ(Input::padResponse().stickDeadZone, 0.35f);

  // Reset writes the defaults into the store rather than removing the keys, so 20 and 100 are
  // expected below instead of the -1 fallback.
  page->ResetControls();
  const PadResponse d;
  EXPECT_FLOAT_EQ(Input::padResponse().stickDeadZone, d.stickDeadZone);
  EXPECT_FLOAT_EQ(Input::padResponse().triggerSensitivity, d.triggerSensitivity);
  EXPECT_EQ(store().getInt(PadSettings::kStickDeadZoneKey, -1), 20);
  EXPECT_EQ(store().getInt(PadSettings::kTriggerSensitivityKey, -1), 100);
  EXPECT_EQ(page->stickDeadZone->value, 20);
  EXPECT_EQ(value(&*page->triggerSensitivity), "100%");
}

TEST_F(ControlsPageTest, AClickedEntryTakesTheNextKeySavesItAndShowsWhatMoved) {
  clickEntry("transform", "Key");
  EXPECT_EQ(page->waitingFor, "transform");
  EXPECT_EQ(shown("transform", "Key"), "press a key");
  // Actions are suspended during the wait so that the key being chosen does not also set off what
  // it is bound to.
  EXPECT_TRUE(Actions::suspended());
  tapKey(K::Y);
  EXPECT_EQ(page->waitingFor, "");
  EXPECT_FALSE(Actions::suspended());
  EXPECT_EQ(shown("transform", "Key"), "Y");
  EXPECT_EQ(store().getInt("opt.key.transform"), static_cast<int>(K::Y));
  EXPECT_EQ(page->note->text, "\"robot / car\" now answers to Y.");
  EXPECT_EQ(row("transform").transform().find("Key/Text")->object().getComponent<Text>()->color.g, 0.63f)
      << "the entry that changed shows in colour";

  // Space was jump's second key on foot and the car's brake: both take Y.
  clickEntry("transform", "Key");
  // The action holds Y by now, so Y is what the former owners of Space receive, not the T it
  // started with.
  tapKey(K::Space);
  EXPECT_EQ(shown("jump", "Key"), "J / Y");
  EXPECT_EQ(shown("brake", "Key"), "Y");
  EXPECT_EQ(shown("bike-handbrake", "Key"), "Space") << "never read together";
  // The order of the two follows the table's, which the definitions' start-up order decides.
  const std::string& note = page->note->text;
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // note begins.
  EXPECT_EQ(note.rfind("\"robot / car\" now answers to Space; ", 0), 0u) << note;
  EXPECT_NE(note.find("\"jump\" had it and takes Y instead"), std::string::npos) << note;
  EXPECT_NE(note.find("\"brake\" had it and takes Y instead"), std::string::npos) << note;
  // The swap keeps the slot: Space was the second key of jump, saved under opt.key2, but the first
  // of brake, saved under opt.key.
  EXPECT_EQ(store().getInt("opt.key2.jump"), static_cast<int>(K::Y));
  EXPECT_EQ(store().getInt("opt.key.brake"), static_cast<int>(K::Y));

  page->ResetControls();
  EXPECT_EQ(shown("transform", "Key"), "T");
  EXPECT_EQ(shown("jump", "Key"), "J / Space");
  EXPECT_EQ(store().getInt("opt.key.transform"), static_cast<int>(K::T));
  EXPECT_EQ(store().getInt("opt.key2.jump"), static_cast<int>(K::Space));
}

TEST_F(ControlsPageTest, EscOrAnInputOfTheOtherKindGivesUpAndTheMenusNeverSeeThePress) {
  struct Case {
    const char* what;
    const char* cell;
    KeyCode key;  // None: the pad's north button
  } cases[] = {
      {"Esc while a key is waited for", "Key", K::Escape},
      {"Esc while a pad button is waited for", "Pad", K::Escape},
      {"a pad button while a key is waited for", "Key", K::None},
      {"a key while a pad button is waited for", "Pad", K::G},
  };
  // Two of the cases wait for a pad button and one presses one, so a pad has to be connected.
  InputFeed::setGamepadConnected(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clickEntry("transform", c.cell);
    EXPECT_EQ(page->waitingFor, "transform");
    if (c.key == K::None) {
      tapPad(B::North);
    } else {
      InputFeed::key(c.key, true);
      frames(1);
      // Checked in the frame of the press itself, while the key is still down, since a later frame
      // would no longer report a fresh press.
      EXPECT_FALSE(Input::getButtonDown("Cancel")) << "the menus must not go back";
      EXPECT_FALSE(Actions::down("gear"));
      InputFeed::key(c.key, false);
      frames(1);
    }
    EXPECT_EQ(page->waitingFor, "");
    EXPECT_EQ(page->note->text, "Nothing changed.");
    // Giving up must leave both the binding and the store untouched, which also lets every case
    // start from the same defaults.
    EXPECT_EQ(Actions::find("transform")->keys[0], K::T);
    EXPECT_EQ(Actions::find("transform")->pads[0], padButton(B::RightShoulder));
    EXPECT_FALSE(store().hasKey("opt.key.transform"));
  }
}

TEST_F(ControlsPageTest, APadEntryTakesTheNextButtonOrStickButNotTheOneThatPressedIt) {
  InputFeed::setGamepadConnected(true);
  // South pressed the entry (as menu focus does) and is still held: it must be let go first.
  InputFeed::setGamepadButton(B::South, true);
  frames(1);
  clickEntry("gear", "Pad");
  // Several frames with South still held show that a button already down is not taken for the
  // answer, however long it stays down.
  frames(3);
  EXPECT_EQ(page->waitingFor, "gear");
  InputFeed::setGamepadButton(B::South, false);
  frames(1);
  // Letting go is not an answer either; it only makes the page ready for a fresh press.
  EXPECT_EQ(page->waitingFor, "gear");
  tapPad(B::LeftShoulder);
  EXPECT_EQ(shown("gear", "Pad"), "LB");
  // Pad buttons are stored in the encoding padButton gives, the same one the action's pads list
  // uses, not as the raw GamepadButton value.
  EXPECT_EQ(store().getInt("opt.pad.gear"), static_cast<int>(padButton(B::LeftShoulder)));
  // LB was get-on-off's in the car: it takes Y, gear's old button.
  EXPECT_EQ(shown("get-on-off", "Pad"), "Y");

  clickEntry("race", "Pad");
  InputFeed::setGamepadAxis(GamepadAxis::RightY, -0.3f);  // resting thumb: nothing
  frames(2);
  EXPECT_EQ(page->waitingFor, "race");
  // A stick counts as an answer only when pushed far: -0.3 was ignored and -0.9 is taken. The sign
  // picks the direction, so negative RightY reads as down.
  InputFeed::setGamepadAxis(GamepadAxis::RightY, -0.9f);
  frames(1);
  EXPECT_EQ(shown("race", "Pad"), "Right stick down");
}

}  // namespace
}  // namespace shift::testing

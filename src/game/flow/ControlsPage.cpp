/*
 * Builds the rows of the key and gamepad page from templates and rebinds one entry at a time. A
 * click reaches startWaiting through RebindKey or RebindPad, Update then watches for the new
 * input, and finish saves the binding, words the note and redraws. A non-empty waitingFor means
 * the action table is suspended, and stopWaiting is the one place here that lifts this. Redrawing
 * follows Actions::version(), so a change of the table made elsewhere shows up too. The four
 * response sliders take a separate path that needs no wait.
 */
#include "game/flow/ControlsPage.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "game/state/GameActions.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/PadSettings.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace shift::game {

using platform::Access;
using platform::Action;
using platform::Actions;
using platform::KeyCode;
using platform::PadInput;

namespace {

constexpr float kPushed = 0.5f;  // a stick or trigger pushed past half way is the new input
constexpr platform::Color kChanged{0.95f, 0.63f, 0.24f, 1};  // the entries the last change moved
// Pad codes are scanned from 1 to just below this bound. It must not exceed the length of
// padHeld_, which the header gives as its own literal 64.
constexpr int kPadCodes = 64;

// Gives null both when the path leads nowhere and when the object there has no Text, so callers
// test the result and a template may lack a part.
platform::Text* textAt(platform::SceneObject& row, std::string_view path) {
  platform::Transform* t = row.transform().find(path);
  return t ? t->object().getComponent<platform::Text>() : nullptr;
}

std::string inputName(bool pad, int code) {
  return pad ? std::string(platform::padInputLabel(static_cast<PadInput>(code)))
             : platform::keyLabel(static_cast<KeyCode>(code));
}

}  // namespace

SHIFT_REGISTER(ControlsPage) {
  r.field<&ControlsPage::page>("page");
  r.field<&ControlsPage::rowTemplate>("rowTemplate");
  r.field<&ControlsPage::headingTemplate>("headingTemplate");
  r.field<&ControlsPage::columns>("columns");
  r.field<&ControlsPage::note>("note");
  r.field<&ControlsPage::rowHeight>("rowHeight");
  r.field<&ControlsPage::padBlock>("padBlock");
  r.field<&ControlsPage::stickDeadZone>("stickDeadZone");
  r.field<&ControlsPage::triggerDeadZone>("triggerDeadZone");
  r.field<&ControlsPage::stickSensitivity>("stickSensitivity");
  r.field<&ControlsPage::triggerSensitivity>("triggerSensitivity");
  r.field<&ControlsPage::waitingFor>("waitingFor", Access::ReadOnly);
  r.field<&ControlsPage::waitingForPad>("waitingForPad", Access::ReadOnly);
  r.method<&ControlsPage::OpenControls>("OpenControls");
  r.method<&ControlsPage::CloseControls>("CloseControls");
  // build() writes the names RebindKey and RebindPad as strings into the buttons' click entries,
  // so a rename here has to be made there as well.
  r.method<&ControlsPage::RebindKey>("RebindKey");
  r.method<&ControlsPage::RebindPad>("RebindPad");
  r.method<&ControlsPage::ResetControls>("ResetControls");
  r.method<&ControlsPage::PadResponseChanged>("PadResponseChanged");
}

std::string ControlsPage::keysText(const Action& a) {
  std::string text;
  for (KeyCode k : a.keys) {
    if (k == KeyCode::None) continue;
    if (!text.empty()) text += " / ";
    text += platform::keyLabel(k);
  }
  if (text.empty()) return "-";
  // Two long names share one entry: "L Shift / R Shift".
  constexpr size_t kLongest = 17;  // characters an entry shows at its font size
  // "Left Shift / Right Shift" has 24 characters and becomes "L Shift / R Shift" with 17. Each
  // search restarts at the front and still ends, because the replacement no longer contains the
  // text searched for.
  if (text.size() > kLongest) {
    for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{"Left ", "L "}, {"Right ", "R "}})
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from)) text.replace(at, from.size(), to);
  }
  return text;
}

std::string ControlsPage::padText(const Action& a) {
  const std::string_view first = platform::padInputLabel(a.pads[0]);
  return first.empty() ? "-" : std::string(first);
}

void ControlsPage::Start() {
  build();
  refresh();
  showPadResponse();
}

void ControlsPage::build() {
  // Both Start and OpenControls call this, and whichever comes first builds. A second run would
  // double the rows and the slider listeners.
  if (built_) return;
  built_ = true;
  platform::Scene& scene = object().scene();
  const platform::Ref<platform::SceneObject> self(&object());
  int column = 0;
  int used = 0;
  std::vector<int> usedIn(static_cast<size_t>(columns.count()), 0);
  auto placeAt = [&](platform::SceneObject& o, float rows) {
    if (auto* rt = o.getComponent<platform::RectTransform>()) {
      // Anchored to the column's top centre, so the offset counts whole rows downwards: with
      // rowHeight 30, an item after three others sits at y = -90.
      rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
      rt->pivot = {0.5f, 1.0f};
      rt->anchoredPosition = {0, -rowHeight * rows};
    }
    o.setActive(true);
  };
  auto place = [&](platform::SceneObject& copy) {
    placeAt(copy, static_cast<float>(used));
    ++used;
    usedIn[static_cast<size_t>(column)] = used;
  };
  for (const actions::Section& section : actions::sections()) {
    // Whole rows that fit, rounded down. A column 600 high with rowHeight 30 holds 20; with 14
    // used, a section of 6 actions needs 7 with its heading, and 21 > 20 moves it on. An empty
    // column is never skipped, and the last one takes whatever remains.
    const int capacity = static_cast<int>(columns.at(column)->size().y / rowHeight);
    // A section stays together in one column when it fits in a fresh one.
    if (used > 0 && used + 1 + static_cast<int>(section.ids.size()) > capacity && column + 1 < columns.count()) {
      ++column;
      used = 0;
    }
    platform::SceneObject& parent = columns.at(column)->object();
    platform::SceneObject& heading = scene.instantiate(*headingTemplate, &parent);
    heading.setName(std::string(section.title));
    if (platform::Text* t = textAt(heading, "Title")) t->setText(std::string(section.title));
    place(heading);
    for (std::string_view id : section.ids) {
      const Action* a = Actions::find(id);
      // An id the action table does not know gets no row and uses no space, although the fit test
      // above counted it.
      if (!a) continue;
      platform::SceneObject& row = scene.instantiate(*rowTemplate, &parent);
      row.setName(std::string(id));
      if (platform::Text* label = textAt(row, "Label")) label->setText(std::string(a->def.label));
      const char* methods[2] = {"RebindKey", "RebindPad"};
      const char* cells[2] = {"Key", "Pad"};
      for (int i = 0; i < 2; ++i) {
        platform::Transform* cell = row.transform().find(cells[i]);
        auto* button = cell ? cell->object().getComponent<platform::Button>() : nullptr;
        if (!button) continue;
        // Click entries that came with the template are dropped, so the button calls just this
        // page, with the action's id as argument.
        button->onClick.clear();
        button->onClick.push_back({self, methods[i], std::string(id)});
      }
      Row made{id, textAt(row, "Key/Text"), textAt(row, "Pad/Text"), {}};
      // Taken before refresh() can tint anything; refresh() puts both the key and the pad text
      // back to this one colour.
      if (made.keys) made.colour = made.keys->color;
      rows_.push_back(made);
      place(row);
    }
  }
  if (padBlock && columns.count() > 0) {
    // Under the rows of the first column it fits in (the last one when none has room).
    const float height = padBlock->getComponent<platform::RectTransform>()
                             ? padBlock->getComponent<platform::RectTransform>()->size().y
                             : rowHeight;
    // Rounded up so that a partly used row counts as taken: a block 100 high with rowHeight 30
    // needs 4 rows.
    const int needed = static_cast<int>(std::ceil(height / rowHeight));
    int at = columns.count() - 1;
    for (int c = 0; c < columns.count(); ++c)
      if (usedIn[static_cast<size_t>(c)] + needed <= static_cast<int>(columns.at(c)->size().y / rowHeight)) {
        at = c;
        break;
      }
    padBlock->transform().setParent(&columns.at(at)->object().transform(), false);
    placeAt(*padBlock, static_cast<float>(usedIn[static_cast<size_t>(at)]));
  }
  for (platform::Slider* s : padSliders()) {
    if (!s) continue;
    s->addListener([this](float) { PadResponseChanged(); });
  }
}

std::array<platform::Slider*, 4> ControlsPage::padSliders() const {
  return {stickDeadZone.getOrNull(), triggerDeadZone.getOrNull(), stickSensitivity.getOrNull(),
          triggerSensitivity.getOrNull()};
}

void ControlsPage::showPadResponse() {
  const platform::PadResponse r = platform::Input::padResponse();
  const float values[4] = {r.stickDeadZone, r.triggerDeadZone, r.stickSensitivity, r.triggerSensitivity};
  const auto sliders = padSliders();
  for (size_t i = 0; i < sliders.size(); ++i) {
    platform::Slider* s = sliders[i];
    if (!s) continue;
    // Setting the value with notification would run PadResponseChanged, which calls this method
    // again. The response holds fractions and the sliders whole percent, so 0.25 shows as 25.
    s->setValueWithoutNotify(std::round(values[i] * 100));
    if (platform::Text* t = textAt(s->object(), "Value")) t->setText(fmt::format("{}%", std::lround(s->value)));
  }
}

void ControlsPage::PadResponseChanged() {
  // Starts from the response in force, so a field whose slider is not set keeps its value.
  platform::PadResponse r = platform::Input::padResponse();
  float* fields[4] = {&r.stickDeadZone, &r.triggerDeadZone, &r.stickSensitivity, &r.triggerSensitivity};
  const auto sliders = padSliders();
  for (size_t i = 0; i < sliders.size(); ++i)
    if (sliders[i]) *fields[i] = sliders[i]->value / 100.0f;
  platform::Input::setPadResponse(r);
  // Saves what Input reports after the change rather than the local copy, so the stored response
  // is the one in force.
  platform::PadSettings::write(platform::Engine::current().store(), platform::Input::padResponse());
  showPadResponse();
}

void ControlsPage::refresh() {
  // Noted before drawing; Update compares it with the table's version and redraws only when they
  // differ.
  shownVersion_ = Actions::version();
  for (Row& row : rows_) {
    const Action* a = Actions::find(row.id);
    if (!a) continue;
    const bool waiting = waitingFor == row.id;
    const bool changed = std::find(changed_.begin(), changed_.end(), row.id) != changed_.end();
    if (platform::Text* t = row.keys.getOrNull()) {
      t->setText(waiting && !waitingForPad ? "press a key" : keysText(*a));
      // changedPad_ tells which half of the row the last change touched, so a new key tints the
      // key text and leaves the pad text alone.
      t->color = (changed && !changedPad_) || (waiting && !waitingForPad) ? kChanged : row.colour;
    }
    if (platform::Text* t = row.pad.getOrNull()) {
      t->setText(waiting && waitingForPad ? "press a button" : padText(*a));
      t->color = (changed && changedPad_) || (waiting && waitingForPad) ? kChanged : row.colour;
    }
  }
}

void ControlsPage::Update() {
  if (!waitingFor.empty()) {
    // The first Update after startWaiting only arms the wait, since the key press that opened it
    // may still read as going down.
    if (!armed_) {
      armed_ = true;
    } else {
      const Action* a = Actions::find(waitingFor);
      // The keyboard: Esc gives up, any other named key is the new key (or gives up a pad wait).
      for (int code = 1; code < platform::kKeyCodeCount && a; ++code) {
        const auto key = static_cast<KeyCode>(code);
        // Keys without a name are passed over. If several go down in one frame, the lowest code
        // wins.
        if (platform::keyName(key).empty() || !platform::Input::getKeyDown(key)) continue;
        if (key == KeyCode::Escape || waitingForPad) {
          stopWaiting();
          if (note) note->setText("Nothing changed.");
        } else {
          // Copied first, because stopWaiting() empties waitingFor.
          const std::string id = waitingFor;
          stopWaiting();
          finish(Actions::bindKey(id, key), *Actions::find(id), false);
        }
        // Clearing the pointer ends this loop and also skips the pad scan, so one frame takes at
        // most one input.
        a = nullptr;
      }
      // The pad: a button going down, or a stick or trigger crossing half way.
      for (int code = 1; code < kPadCodes && a; ++code) {
        if (!platform::validPadInput(code)) continue;
        const bool held = platform::padInputValue(static_cast<PadInput>(code)) > kPushed;
        const bool pressed = held && !padHeld_[code];
        // Stored on each look so that only the crossing counts: a trigger going from 0.2 to 0.7 is
        // a press, staying at 0.7 is not, and it must fall to 0.5 or lower before it can press
        // again.
        padHeld_[code] = held;
        if (!pressed) continue;
        const std::string id = waitingFor;
        const bool forPad = waitingForPad;
        stopWaiting();
        if (!forPad) {
          if (note) note->setText("Nothing changed.");
        } else {
          finish(Actions::bindPad(id, static_cast<PadInput>(code)), *Actions::find(id), true);
        }
        a = nullptr;
      }
    }
  }
  if (shownVersion_ != Actions::version()) refresh();
}

// Without this, disabling the component during a wait would leave the action table suspended.
void ControlsPage::OnDisable() { stopWaiting(); }

void ControlsPage::OpenControls() {
  build();
  page->setActive(true);
  if (note) note->setText("Click an entry, then press the new key or gamepad button.");
  refresh();
  showPadResponse();
}

void ControlsPage::CloseControls() {
  stopWaiting();
  page->setActive(false);
}

void ControlsPage::RebindKey(std::string id) { startWaiting(std::move(id), false); }
void ControlsPage::RebindPad(std::string id) { startWaiting(std::move(id), true); }

void ControlsPage::ResetControls() {
  stopWaiting();
  // Drops the tint of the last rebinding, which no longer describes the bindings after a reset.
  changed_.clear();
  Actions::resetToDefaults();
  Actions::save(platform::Engine::current().store());
  platform::Input::setPadResponse(platform::PadResponse{});
  platform::PadSettings::write(platform::Engine::current().store(), platform::PadResponse{});
  if (note) note->setText("Every action has its default keys and buttons again, the gamepad its default response.");
  refresh();
  showPadResponse();
}

void ControlsPage::startWaiting(std::string id, bool pad) {
  const Action* a = Actions::find(id);
  // An unknown id returns before anything is touched, so a wait already running goes on.
  if (!a) {
    platform::Log::info("ControlsPage: no action is named \"{}\"", id);
    return;
  }
  changed_.clear();
  waitingFor = std::move(id);
  waitingForPad = pad;
  armed_ = false;
  // What is held now (the button that pressed the entry) must be let go before it counts.
  for (int code = 1; code < kPadCodes; ++code)
    padHeld_[code] = platform::validPadInput(code) && platform::padInputValue(static_cast<PadInput>(code)) > kPushed;
  Actions::setSuspended(true);
  if (note)
    note->setText(fmt::format("Press the new {} for \"{}\" (Esc gives up).", pad ? "gamepad button" : "key",
                              a->def.label));
  refresh();
}

void ControlsPage::stopWaiting() {
  // Callers need not know whether a wait is running; with none, the suspension is left as it is.
  if (waitingFor.empty()) return;
  waitingFor.clear();
  Actions::setSuspended(false);
  // Forces the next Update to redraw even if no binding changed, which removes the "press a key"
  // prompt after giving up.
  shownVersion_ = ~0ull;
}

void ControlsPage::finish(const platform::Rebinding& r, const Action& action, bool pad) {
  Actions::save(platform::Engine::current().store());
  const std::string got = pad ? padText(action) : platform::keyLabel(action.keys[0]);
  std::string text = fmt::format("\"{}\" now answers to {}", action.def.label, got);
  // changed_ holds views, not copies, so it takes the id from the action's definition; the id
  // string in Update is a local that soon goes away.
  changed_.assign(1, action.def.id);
  changedPad_ = pad;
  for (int i = 0; i < r.swapCount; ++i) {
    const platform::Swap& s = r.swaps[static_cast<size_t>(i)];
    // A code of 0 means the other action received nothing in exchange; otherwise it names the
    // input that action now has.
    const std::string now = s.got == 0 ? "is left without" : "takes " + inputName(pad, s.got) + " instead";
    text += fmt::format("; \"{}\" had it and {}", s.other->def.label, now);
    changed_.push_back(s.other->def.id);
  }
  text += ".";
  if (note) note->setText(text);
  refresh();
}

}  // namespace shift::game

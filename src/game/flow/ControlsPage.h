#pragma once
// ControlsPage: the options panel's controls page. It lists every action of the controls page's
// sections (game/state/GameActions) with its keys and its first gamepad input, one row each,
// made from `rowTemplate` (children "Label" Text, "Key" and "Pad" Buttons, each with a child
// Text) and `headingTemplate` (a Text) into the `columns`, in order, a new column when one is
// full. A row is named after its action, so "Rows/transform/Key" is the transform key's entry.
//
// Clicking an entry (or pressing it with Return or the pad's south button) waits for the new
// input: the next key for a key entry, the next pad button, or a stick or trigger pushed past
// half way, for a pad entry; Esc (or any input of the other kind) gives up. While it waits the
// action table is suspended, so the menus do not act on the press. A binding another action
// read in the same place held is swapped (Actions::bindKey); the note names what moved and
// their entries show in colour until the next change.
// RESET puts every action back to its defaults. Every change is saved at once under the "opt."
// binding keys; the game reads them at start (Actions::load).
//
// The gamepad's response sits under the rows, in the first column with room for `padBlock`: four
// sliders in whole percent (stick and trigger dead zone, stick and trigger sensitivity), each
// with a child "Value" Text showing its percent. A change is in force at once and saved under the
// PadSettings keys; RESET puts them back to their defaults too.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/List.h"
#include "platform/input/Actions.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace shift::platform {
class RectTransform;
class Slider;
}  // namespace shift::platform

namespace shift::game {

class ControlsPage : public platform::Behaviour {
  SHIFT_CLASS(ControlsPage, platform::Behaviour)

 public:
  platform::Ref<platform::SceneObject> page;             // shown by OpenControls, hidden by CloseControls
  platform::Ref<platform::SceneObject> rowTemplate;      // copied once per action (kept hidden)
  platform::Ref<platform::SceneObject> headingTemplate;  // copied once per section (kept hidden)
  platform::List<platform::Ref<platform::RectTransform>> columns;  // filled top to bottom, in order
  platform::Ref<platform::Text> note;                    // what is waited for, or what the last change did
  float rowHeight = 30;                                  // px between rows
  platform::Ref<platform::SceneObject> padBlock;         // the pad's sliders, placed below the rows
  platform::Ref<platform::Slider> stickDeadZone, triggerDeadZone, stickSensitivity, triggerSensitivity;
  std::string waitingFor;                                // read-only: the action waited for, or ""
  bool waitingForPad = false;                            // read-only: a pad entry is waited for

  // Builds the rows (once) and shows the bindings in force.
  void Start() override;
  // While an entry waits, takes the next key or pad input; refreshes the rows after changes.
  void Update() override;
  void OnDisable() override;
  // Shows / hides the page (hiding gives up a wait).
  void OpenControls();
  void CloseControls();
  // Waits for the new key / pad input of the action `id`.
  void RebindKey(std::string id);
  void RebindPad(std::string id);
  // Every action back to its defaults, and the pad's response, saved.
  void ResetControls();
  // The pad's response from the four sliders, in force at once and saved.
  void PadResponseChanged();

  // The text of an action's key entry ("W / Up") and pad entry ("RT"), "-" when unbound; two long key names are shortened ("L Shift / R Shift").
  static std::string keysText(const platform::Action& action);
  static std::string padText(const platform::Action& action);

 private:
  void build();
  void refresh();
  void showPadResponse();
  std::array<platform::Slider*, 4> padSliders() const;
  void startWaiting(std::string id, bool pad);
  void stopWaiting();
  void finish(const platform::Rebinding& r, const platform::Action& action, bool pad);
  struct Row {
    std::string_view id;
    platform::Ref<platform::Text> keys, pad;
    platform::Color colour;  // the entries' own text colour
  };
  std::vector<Row> rows_;
  std::vector<std::string_view> changed_;  // the actions the last change moved, shown in colour
  bool changedPad_ = false;
  bool built_ = false;
  bool armed_ = false;  // the press that opened the wait is not taken as the new input
  std::uint64_t shownVersion_ = ~0ull;
  // Pad buttons and stick directions held when last looked, for their press edges.
  bool padHeld_[64] = {};
};

}  // namespace shift::game

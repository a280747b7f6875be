/*
 * Maps named actions to key and gamepad slots and turns raw input into held, down, up and value
 * for each action. update() computes these once a frame and the queries just return the stored
 * result, so it must run before the game code that asks. Rebinding, loading and resetting change
 * the slots in place and raise a version number, by which callers can notice that bindings
 * changed. Actions must be defined before load(), which visits only those already in the list.
 */
#include "platform/input/Actions.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {
namespace {

constexpr float kPadHeld = 0.5f;  // a stick or trigger past half way is a held button
constexpr int kButtonBase = 1;
// A PadInput code is 0 for none, 1 and up for buttons, and from 32 two codes per axis, positive
// half first. saveSlots() stores these numbers, so changing the bases would give saved bindings
// another meaning.
constexpr int kAxisBase = 32;
constexpr int kButtons = static_cast<int>(GamepadButton::Count);
constexpr int kAxes = static_cast<int>(GamepadAxis::Count);

struct State {
  std::vector<Action> actions;
  std::uint64_t version = 0;
  bool suspended = false;
};

State& state() {
  static State s;
  return s;
}

// The constant exists for its initializer, which registers reset() during static initialization.
[[maybe_unused]] const bool kReset = Registry::addResetHook(&Actions::reset);

// The pointer leads into the vector, so defining a new action may invalidate it. The same holds
// for what find() and all() return.
Action* findMutable(std::string_view id) {
  for (Action& a : state().actions)
    if (a.def.id == id) return &a;
  return nullptr;
}

// Contexts are bit masks: two actions can clash only if they have a bit in common, and an action
// never clashes with itself.
bool shareContext(const Action& a, const Action& b) { return &a != &b && (a.def.contexts & b.def.contexts) != 0; }

bool validKeyCode(int code) {
  return code == 0 || (code > 0 && code < kKeyCodeCount && !keyName(static_cast<KeyCode>(code)).empty());
}

// One rebinding for keys and pad inputs alike: `slots` picks the action's list of that kind.
template <typename T, size_t N>
Rebinding rebind(std::string_view id, T input, std::array<T, N> Action::*slots) {
  Rebinding r;
  Action* a = findMutable(id);
  // An unknown id or an input already in the first slot changes nothing and leaves the version
  // alone.
  if (!a || (a->*slots)[0] == input) return r;
  auto& mine = a->*slots;
  const T old = mine[0];
  // The new input may be one of the action's own others: they trade places.
  auto own = input == T{} ? mine.end() : std::find(mine.begin() + 1, mine.end(), input);
  // With slots {Space, J}, binding J gives {J, Space}. Clearing the first slot skips this search,
  // since an empty input would match an empty slot and the old one would move there instead of
  // going away.
  if (own != mine.end()) *own = old;
  mine[0] = input;
  r.changed = true;
  if (input != T{}) {
    // Takes the input away from each action sharing a context. If Jump has E and Use has F,
    // binding Jump to F gives Use E, unless Use or an action sharing a context with it holds E.
    // That check includes the rebound action itself, which may have kept its old input in another
    // slot.
    for (Action& b : state().actions) {
      if (!shareContext(*a, b)) continue;
      auto& theirs = b.*slots;
      for (size_t s = 0; s < N; ++s) {
        if (theirs[s] != input) continue;
        T given = old;
        // The old input goes over only where it clashes with nothing the other action or its
        // neighbours already hold.
        if (given != T{}) {
          if (std::find(theirs.begin(), theirs.end(), given) != theirs.end()) given = T{};
          for (const Action& c : state().actions) {
            if (given == T{}) break;
            if (&c == &b || !shareContext(b, c)) continue;
            const auto& held = c.*slots;
            if (std::find(held.begin(), held.end(), given) != held.end()) given = T{};
          }
        }
        theirs[s] = given;
        // Swaps beyond the room in the result are still carried out, just not listed.
        if (r.swapCount < static_cast<int>(r.swaps.size()))
          r.swaps[static_cast<size_t>(r.swapCount++)] = {&b, static_cast<int>(s), static_cast<int>(input),
                                                         static_cast<int>(given)};
      }
    }
  }
  ++state().version;
  return r;
}

template <typename T, size_t N>
int conflictsOf(const Action& a, T input, std::array<T, N> Action::*slots, std::span<const Action*> out) {
  if (input == T{}) return 0;
  int n = 0;
  for (const Action& b : state().actions) {
    if (!shareContext(a, b)) continue;
    const auto& theirs = b.*slots;
    if (std::find(theirs.begin(), theirs.end(), input) == theirs.end()) continue;
    // Counting goes on when out is full, so the result can exceed its size, and an empty span
    // serves to count alone. An action counts once however many of its slots match.
    if (static_cast<size_t>(n) < out.size()) out[static_cast<size_t>(n)] = &b;
    ++n;
  }
  return n;
}

// The first slot has no number: kind "key" and id "jump" give "opt.key.jump", then "opt.key2.jump"
// for the second slot.
std::string storeKey(std::string_view kind, size_t slot, std::string_view id) {
  return slot == 0 ? fmt::format("opt.{}.{}", kind, id) : fmt::format("opt.{}{}.{}", kind, slot + 1, id);
}

template <typename T, size_t N>
void loadSlots(Store& store, std::string_view kind, const Action& a, std::array<T, N>& slots,
               const std::array<T, N>& defaults, bool (*valid)(int)) {
  for (size_t s = 0; s < N; ++s) {
    const std::string key = storeKey(kind, s, a.def.id);
    // A slot without a saved entry keeps its current binding, not necessarily the default.
    if (!store.hasKey(key)) continue;
    const int v = store.getInt(key);
    if (valid(v)) {
      slots[s] = static_cast<T>(v);
    } else {
      slots[s] = defaults[s];
      Log::info("Controls: the saved \"{}\" {} is no {}; using the default", key, v,
                kind == "key" ? "key" : "gamepad input");
    }
  }
}

template <typename T, size_t N>
void saveSlots(Store& store, std::string_view kind, const Action& a, const std::array<T, N>& slots,
               const std::array<T, N>& defaults) {
  // Untouched defaults are not written, so such an action follows later changes to its definition.
  // Once an entry exists, all slots are written even when back at the defaults, or the old saved
  // binding would return on the next load.
  bool saved = slots != defaults;
  for (size_t s = 0; s < N && !saved; ++s) saved = store.hasKey(storeKey(kind, s, a.def.id));
  if (!saved) return;
  for (size_t s = 0; s < N; ++s) store.setInt(storeKey(kind, s, a.def.id), static_cast<int>(slots[s]));
}

}  // namespace

PadInput padButton(GamepadButton button) { return static_cast<PadInput>(kButtonBase + static_cast<int>(button)); }

PadInput padAxis(GamepadAxis axis, bool positive) {
  // The negative half of axis 1 becomes 32 + 2 + 1 = 35; padInputValue() undoes this with 3 / 2 =
  // 1 for the axis and the odd remainder for the sign.
  return static_cast<PadInput>(kAxisBase + 2 * static_cast<int>(axis) + (positive ? 0 : 1));
}

float padInputValue(PadInput input) {
  const int c = static_cast<int>(input);
  if (c >= kButtonBase && c < kButtonBase + kButtons)
    return Input::gamepadButton(static_cast<GamepadButton>(c - kButtonBase)) ? 1.0f : 0.0f;
  if (c >= kAxisBase && c < kAxisBase + 2 * kAxes) {
    const float sign = (c - kAxisBase) % 2 == 0 ? 1.0f : -1.0f;
    // Each half reads 0 while the axis points the other way: at -0.8 the negative half gives 0.8
    // and the positive half 0.
    return std::max(0.0f, Input::gamepadAxis(static_cast<GamepadAxis>((c - kAxisBase) / 2)) * sign);
  }
  return 0;
}

bool validPadInput(int code) {
  return code == 0 || (code >= kButtonBase && code < kButtonBase + kButtons) ||
         (code >= kAxisBase && code < kAxisBase + 2 * kAxes);
}

std::string_view padInputLabel(PadInput input) {
  static constexpr std::string_view kButtonLabels[kButtons] = {
      "A", "B", "X", "Y", "LB", "RB", "Back", "Start", "LS", "RS", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};
  // Follows the code order, positive half before negative, so each trigger appears twice to keep
  // the indices aligned.
  static constexpr std::string_view kAxisLabels[2 * kAxes] = {
      "Left stick right", "Left stick left", "Left stick up", "Left stick down",
      "Right stick right", "Right stick left", "Right stick up", "Right stick down",
      "LT", "LT", "RT", "RT"};
  const int c = static_cast<int>(input);
  if (c >= kButtonBase && c < kButtonBase + kButtons) return kButtonLabels[c - kButtonBase];
  if (c >= kAxisBase && c < kAxisBase + 2 * kAxes) return kAxisLabels[c - kAxisBase];
  return {};
}

// Capitalizes the first letter of each word, so "left shift" becomes "Left Shift".
std::string keyLabel(KeyCode key) {
  std::string name(keyName(key));
  if (name == "escape") return "Esc";
  bool wordStart = true;
  for (char& c : name) {
    if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    wordStart = c == ' ';
  }
  return name;
}

void Actions::define(const ActionDef& def) {
  Action a;
  a.def = def;
  a.keys = def.keys;
  a.pads = def.pads;
  // Redefining an id replaces the whole action, including the player's bindings and its held
  // state.
  if (Action* old = findMutable(def.id))
    *old = a;
  else
    state().actions.push_back(a);
  ++state().version;
}

const Action* Actions::find(std::string_view id) { return findMutable(id); }
std::span<const Action> Actions::all() { return state().actions; }

bool Actions::held(std::string_view id) {
  const Action* a = find(id);
  return a && a->held;
}

bool Actions::down(std::string_view id) {
  const Action* a = find(id);
  return a && a->down;
}

bool Actions::up(std::string_view id) {
  const Action* a = find(id);
  return a && a->up;
}

float Actions::value(std::string_view id) {
  const Action* a = find(id);
  return a ? a->value : 0;
}

bool Actions::keyHeld(const Action& a) {
  return std::any_of(a.keys.begin(), a.keys.end(), [](KeyCode k) { return k != KeyCode::None && Input::getKey(k); });
}

float Actions::padValue(const Action& a) {
  float v = 0;
  for (PadInput p : a.pads) v = std::max(v, padInputValue(p));
  return v;
}

void Actions::press(std::string_view id) {
  // Presses are counted, so two on-screen controls can hold one action and it ends when both let
  // go. An unmatched release is ignored and cannot push the count below zero.
  if (Action* a = findMutable(id)) ++a->pressedBy;
}

void Actions::release(std::string_view id) {
  if (Action* a = findMutable(id); a && a->pressedBy > 0) --a->pressedBy;
}

Rebinding Actions::bindKey(std::string_view id, KeyCode key) { return rebind(id, key, &Action::keys); }
Rebinding Actions::bindPad(std::string_view id, PadInput pad) { return rebind(id, pad, &Action::pads); }

// Leaves the store alone; the defaults reach it with the next save().
void Actions::resetToDefaults() {
  for (Action& a : state().actions) {
    a.keys = a.def.keys;
    a.pads = a.def.pads;
  }
  ++state().version;
}

int Actions::conflicts(const Action& a, KeyCode key, std::span<const Action*> out) {
  return conflictsOf(a, key, &Action::keys, out);
}

int Actions::conflicts(const Action& a, PadInput pad, std::span<const Action*> out) {
  return conflictsOf(a, pad, &Action::pads, out);
}

std::uint64_t Actions::version() { return state().version; }

void Actions::load(Store& store) {
  for (Action& a : state().actions) {
    loadSlots(store, "key", a, a.keys, a.def.keys, &validKeyCode);
    loadSlots(store, "pad", a, a.pads, a.def.pads, &validPadInput);
  }
  ++state().version;
}

void Actions::save(Store& store) {
  for (const Action& a : state().actions) {
    saveSlots(store, "key", a, a.keys, a.def.keys);
    saveSlots(store, "pad", a, a.pads, a.def.pads);
  }
}

std::string Actions::bindingLabel(std::string_view id, bool gamepad) {
  const Action* a = find(id);
  std::string label;
  if (a) label = gamepad ? std::string(padInputLabel(a->pads[0])) : keyLabel(a->keys[0]);
  return label.empty() ? "-" : label;
}

void Actions::setSuspended(bool suspended) { state().suspended = suspended; }
bool Actions::suspended() { return state().suspended; }

void Actions::update() {
  const bool suspended = state().suspended;
  for (Action& a : state().actions) {
    const float pad = padValue(a);
    // A gamepad input counts as held only above one half, while value still reports smaller
    // deflections: at 0.3 held is false and value is 0.3.
    const bool padHeld = pad > kPadHeld, screenHeld = a.pressedBy > 0;
    const bool keys = keyHeld(a) || screenHeld;
    const bool held = !suspended && (keys || padHeld);
    // Each source's own press counts, so a press of one while another is let go is still a press.
    const bool keyDown = std::any_of(a.keys.begin(), a.keys.end(),
                                     [](KeyCode k) { return k != KeyCode::None && Input::getKeyDown(k); });
    a.down = !suspended && (keyDown || (padHeld && !a.padWasHeld) || (screenHeld && !a.screenWasHeld));
    // Tracked even while suspended, so a gamepad or on-screen button held across the end of a
    // suspension is not taken for a new press.
    a.padWasHeld = padHeld;
    a.screenWasHeld = screenHeld;
    // Compares with the previous frame's held, so it must come before the next assignment.
    // Suspending a held action therefore reports up once.
    a.up = !held && a.held;
    a.held = held;
    a.value = suspended ? 0.0f : keys ? 1.0f : pad;
  }
}

// Keeps the definitions but drops rebindings, input state and outstanding on-screen presses.
void Actions::reset() {
  state().suspended = false;
  for (Action& a : state().actions) {
    a.keys = a.def.keys;
    a.pads = a.def.pads;
    a.held = a.down = a.up = a.padWasHeld = a.screenWasHeld = false;
    a.value = 0;
    a.pressedBy = 0;
  }
  ++state().version;
}

}  // namespace shift::platform

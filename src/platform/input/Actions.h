#pragma once
// The action table: every control the player can rebind, each with up to two keys and up to
// three gamepad inputs, the defaults it was defined with and the bindings in force. Whoever
// reads an action defines it (the input's named axes and the motorcycle here in the engine, the
// game's own actions in the game), and every key check asks the table instead of naming a key.
//
// Contexts say where an action is read (on foot, driving, on the free-ride bike, in the
// submarine, in menus). Two actions that share a context may not share a key or a pad input:
// rebinding one to an input the other holds swaps them (the other gets the rebound action's old
// input), so the table stays free of conflicts. The defaults are conflict-free by a test.
//
// Held states and their edges are worked out once a frame at the input step (Input::beginFrame
// calls update()), from the keys, the gamepad (a stick or trigger counts as held past half way)
// and presses of on-screen controls (press/release), so an action reads the same in every
// behaviour of a frame. Reading allocates nothing.
//
// Saved under "opt.key.<id>" and "opt.key2.<id>" (key codes, 0 for none) and "opt.pad.<id>",
// "opt.pad2.<id>", "opt.pad3.<id>" (pad input codes, 0 for none).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"

namespace shift::platform {

class Store;

// A gamepad input: a button, or a stick or trigger pushed one way. Its code is what is saved:
// 0 none, 1 + the button's number, or 32 + 2 * the axis's number (+ 1 for the negative way).
enum class PadInput : int { None = 0 };

// The pad input of a button.
PadInput padButton(GamepadButton button);
// The pad input of a stick or trigger pushed the positive (right, up, pressed) or negative way.
PadInput padAxis(GamepadAxis axis, bool positive);
// How far the pad input is pushed now, 0..1 (a button 0 or 1, a stick or trigger after the dead zone).
float padInputValue(PadInput input);
// True when `code` is a pad input's code (0, none, included).
bool validPadInput(int code);
// How the pad input reads on screen ("A", "RB", "RT", "left stick up", "d-pad left"); "" for none.
std::string_view padInputLabel(PadInput input);
// How a key reads on screen ("T", "Space", "Left Ctrl", "Up", "F11"); "" for none.
std::string keyLabel(KeyCode key);

// Where an action is read; actions sharing one may not share an input.
enum ActionContext : unsigned {
  kOnFoot = 1u << 0,
  kDriving = 1u << 1,
  kFreeRide = 1u << 2,
  kSubmarine = 1u << 3,
  kMenus = 1u << 4,
};

struct ActionDef {
  std::string_view id;     // saved name: "transform" is "opt.key.transform"
  std::string_view label;  // what the controls page calls it ("robot / car")
  unsigned contexts = 0;   // ActionContext bits
  std::array<KeyCode, 2> keys{};
  std::array<PadInput, 3> pads{};
};

struct Action {
  ActionDef def;
  std::array<KeyCode, 2> keys{};
  std::array<PadInput, 3> pads{};
  bool held = false, down = false, up = false;
  float value = 0;   // 0..1: 1 for a key, the stick or trigger's travel for an axis
  int pressedBy = 0;  // on-screen controls holding it
  bool padWasHeld = false, screenWasHeld = false;  // last input step, for their own press edges
};

// One change a rebinding made to another action, to show the player.
struct Swap {
  const Action* other = nullptr;  // the action that held the input
  int slot = 0;                   // which of its keys or pad inputs changed
  int gave = 0;                   // the input it gave up (a KeyCode or PadInput code)
  int got = 0;                    // what it holds there now (0: nothing)
};

struct Rebinding {
  bool changed = false;
  int swapCount = 0;
  std::array<Swap, 8> swaps{};
};

class Actions {
 public:
  // Adds an action with its defaults in force, or replaces the definition of the same id.
  static void define(const ActionDef& def);
  // The action of this id, or nullptr.
  static const Action* find(std::string_view id);
  // Every defined action, in the order they were defined.
  static std::span<const Action> all();

  // Held this frame; unknown ids read false.
  static bool held(std::string_view id);
  // Went down / up in this frame.
  static bool down(std::string_view id);
  static bool up(std::string_view id);
  // 0..1 (keys and buttons 1, sticks and triggers their travel after the dead zone); unknown 0.
  static float value(std::string_view id);
  // Whether the keys / pad inputs of the action are held now (no edges, no on-screen presses).
  static bool keyHeld(const Action& action);
  static float padValue(const Action& action);

  // An on-screen control holds / lets go of the action; seen from the next input step.
  static void press(std::string_view id);
  static void release(std::string_view id);

  // Binds `key` as the action's first key; an action sharing a context that held it takes the
  // action's old first key (or nothing, when that would clash again). Unknown ids change nothing.
  static Rebinding bindKey(std::string_view id, KeyCode key);
  // The same for the action's first pad input.
  static Rebinding bindPad(std::string_view id, PadInput pad);
  // Every action back to its defaults.
  static void resetToDefaults();
  // The actions sharing a context with `a` that hold `key` / `pad`; outOthers gets up to its size.
  static int conflicts(const Action& a, KeyCode key, std::span<const Action*> outOthers);
  static int conflicts(const Action& a, PadInput pad, std::span<const Action*> outOthers);
  // Counts every change of bindings (rebinds, resets, loads), so texts know when to refresh.
  static std::uint64_t version();

  // Reads the saved bindings; a saved value that is no key or pad input keeps the default and
  // logs one line naming the key and value.
  static void load(Store& store);
  // Saves the bindings of every action that differs from its defaults or was saved before.
  static void save(Store& store);

  // The label of what the action answers to on `gamepad` (its first pad input) or on the
  // keyboard (its first key): "T", "RB"; "-" when nothing is bound there.
  static std::string bindingLabel(std::string_view id, bool gamepad);

  // While suspended (a controls page waits for a new input) every action reads not held, so
  // nothing acts on the press meant for the page; the devices still read as usual.
  static void setSuspended(bool suspended);
  static bool suspended();

  // The input step: held states, edges and values from the devices; called by Input::beginFrame.
  static void update();
  // Bindings back to their defaults, on-screen presses, states and suspension cleared (definitions stay).
  static void reset();
};

}  // namespace shift::platform

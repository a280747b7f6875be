/*
 * Checks how named actions are bound to keys and pad inputs, read frame by frame, saved and
 * labelled. Bindings live in one static table, so tests that try several bindings put the defaults
 * back in between. Device reports go in through InputFeed and show in Actions and Input after the
 * next frame. The main rule under test is that actions read at the same time never share an input:
 * a rebinding hands the old input to whoever loses the new one.
 */
#include "platform/input/Actions.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using K = KeyCode;
using B = GamepadButton;

// The table holds the engine's and the game's actions; the cases use them as a player would.
using ActionsTest = EngineTest;

struct Expect {
  std::string_view id;
  // A slot left out of the initializer is zero, the value of an empty slot, so {K::Y} also demands
  // that the second key is empty.
  std::array<KeyCode, 2> keys;
};

// The new key goes into the action's first slot, and an action that held it gets the old first key
// in the same slot. For jump, bound to J and Space, taking H gives H and Space, and punch receives
// J. Keys are exchanged only between actions that can be read together, which is why sub-fire and
// gear may both hold G.
TEST_F(ActionsTest, RebindingAKeySwapsItWithTheActionsReadTogether) {
  struct Case {
    const char* what;
    std::string_view id;
    KeyCode key;
    bool changed;
    int swaps;
    Expect after[3];  // the rebound action first, then the ones that gave the key up
  } cases[] = {
      {"a free key", "transform", K::Y, true, 0, {{"transform", {K::Y}}}},
      {"the key it has", "transform", K::T, false, 0, {{"transform", {K::T}}}},
      {"its own second key trades places", "jump", K::Space, true, 0, {{"jump", {K::Space, K::J}}}},
      {"a key of an action on foot", "jump", K::H, true, 1, {{"jump", {K::H, K::Space}}, {"punch", {K::J}}}},
      {"a key held on foot and in the car: both give it up", "transform", K::Space, true, 2,
       {{"transform", {K::Space}}, {"jump", {K::J, K::T}}, {"brake", {K::T}}}},
      {"a key of an action read everywhere the rebound one is", "transform", K::E, true, 1,
       {{"transform", {K::E}}, {"get-on-off", {K::T}}}},
      {"the old key would clash again on foot: the other is left without", "race", K::T, true, 1,
       {{"race", {K::T, K::UpArrow}}, {"transform", {K::None}}, {"walk-forward", {K::W, K::UpArrow}}}},
      {"actions never read together keep their keys", "sub-fire", K::G, true, 0,
       {{"sub-fire", {K::G, K::LeftControl}}, {"gear", {K::G}}}},
      {"no such action", "fly", K::Y, false, 0, {}},
      {"unbinding", "punch", K::None, true, 0, {{"punch", {K::None}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is written against the default table, so the previous case's swaps must be undone
    // first.
    Actions::resetToDefaults();
    const Rebinding r = Actions::bindKey(c.id, c.key);
    EXPECT_EQ(r.changed, c.changed);
    EXPECT_EQ(r.swapCount, c.swaps);
    for (const Expect& e : c.after) {
      // Rows with fewer than three expectations leave the rest with an empty id.
      if (e.id.empty()) continue;
      SCOPED_TRACE(std::string(e.id));
      EXPECT_EQ(Actions::find(e.id)->keys, e.keys);
    }
    // The rule must hold for the whole table after a rebinding, not just for the actions named in
    // the case. Empty slots are passed as well, so None must not count as a conflict although
    // several actions have it.
    for (const Action& a : Actions::all()) {
      const Action* others[4];
      for (KeyCode k : a.keys) EXPECT_EQ(Actions::conflicts(a, k, others), 0) << a.def.id << " " << keyLabel(k);
    }
  }
}

TEST_F(ActionsTest, RebindingAPadInputFollowsTheSameRule) {
  const Rebinding toSouth = Actions::bindPad("transform", padButton(B::South));
  EXPECT_EQ(toSouth.swapCount, 1);
  EXPECT_EQ(toSouth.swaps[0].other->def.id, "jump");
  EXPECT_EQ(toSouth.swaps[0].got, static_cast<int>(padButton(B::RightShoulder)));
  EXPECT_EQ(Actions::find("jump")->pads[0], padButton(B::RightShoulder));

  // Builds on the first rebinding without a reset. Sub-fire hands its South to sub-weapon even
  // though transform now holds South too, since transform is not read together with these two.
  const Rebinding toWeapon = Actions::bindPad("sub-fire", padButton(B::North));
  EXPECT_EQ(toWeapon.swapCount, 1);
  EXPECT_EQ(Actions::find("sub-fire")->pads, (std::array<PadInput, 3>{padButton(B::North), padButton(B::West)}));
  EXPECT_EQ(Actions::find("sub-weapon")->pads[0], padButton(B::South));

  Actions::resetToDefaults();
  EXPECT_EQ(Actions::find("jump")->pads[0], padButton(B::South));
  EXPECT_EQ(Actions::find("transform")->pads[0], padButton(B::RightShoulder));
}

// The steps form one sequence: whatever a step reports stays in force until a later step changes
// it. Down and up last one frame, while held and value persist.
TEST_F(ActionsTest, AnActionIsHeldByItsKeysItsPadAndOnScreenPressesWithEdgesOnce) {
  InputFeed::setGamepadConnected(true);
  struct Step {
    const char* what;
    // Lambdas that capture nothing convert to this plain function pointer.
    void (*report)();
    bool held, down, up;
    float value;
  } steps[] = {
      {"nothing", [] {}, false, false, false, 0},
      {"T down", [] { InputFeed::key(K::T, true); }, true, true, false, 1},
      {"T still held", [] {}, true, false, false, 1},
      {"T up", [] { InputFeed::key(K::T, false); }, false, false, true, 0},
      {"the trigger a little", [] { InputFeed::setGamepadAxis(GamepadAxis::RightTrigger, 0.4f); }, false, false, false,
       0},
      {"the right shoulder", [] { InputFeed::setGamepadButton(B::RightShoulder, true); }, true, true, false, 1},
      {"T while the shoulder is let go", [] {
         InputFeed::setGamepadButton(B::RightShoulder, false);
         InputFeed::key(K::T, true);
       }, true, true, false, 1},
      {"T up again", [] { InputFeed::key(K::T, false); }, false, false, true, 0},
      {"an on-screen press", [] { Actions::press("transform"); }, true, true, false, 1},
      {"its release", [] { Actions::release("transform"); }, false, false, true, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.report();
    frames(1);
    EXPECT_EQ(Actions::held("transform"), s.held);
    EXPECT_EQ(Actions::down("transform"), s.down);
    EXPECT_EQ(Actions::up("transform"), s.up);
    EXPECT_FLOAT_EQ(Actions::value("transform"), s.value);
  }
  // The race pedal reads the trigger's travel after the triggers' dead zone (0.1).
  EXPECT_NEAR(Actions::value("race"), (0.4f - 0.1f) / 0.9f, 1e-4f);
  EXPECT_FALSE(Actions::held("race"));
  EXPECT_FALSE(Actions::held("no such action"));
}

TEST_F(ActionsTest, AReboundActionAnswersToItsNewKeyOnlyAndTheNamedAxesFollow) {
  Actions::bindKey("transform", K::Y);
  Actions::bindKey("jump", K::K);
  // The old keys stay down for the rest of the test, so the later presses can only come from the
  // new ones.
  InputFeed::key(K::T, true);
  InputFeed::key(K::J, true);
  frames(1);
  EXPECT_FALSE(Actions::held("transform"));
  EXPECT_FALSE(Input::getButton("Jump"));
  InputFeed::key(K::Y, true);
  InputFeed::key(K::K, true);
  frames(1);
  EXPECT_TRUE(Actions::down("transform"));
  EXPECT_TRUE(Input::getButtonDown("Jump"));

  Actions::bindKey("walk-right", K::L);
  InputFeed::key(K::L, true);
  frames(1);
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 1);
}

// Only actions that differ from their defaults are written, but those with their empty slots too,
// as 0. Gear is saved although it was never rebound directly, because transform took North from it
// and left it the right shoulder.
TEST_F(ActionsTest, BindingsAreSavedUnderOptKeysAndBadSavedValuesKeepTheDefault) {
  MemoryStore store;
  Actions::bindKey("transform", K::Y);
  Actions::bindPad("transform", padButton(B::North));
  Actions::save(store);
  EXPECT_EQ(store.getInt("opt.key.transform"), static_cast<int>(K::Y));
  EXPECT_EQ(store.getInt("opt.key2.transform"), 0);
  EXPECT_EQ(store.getInt("opt.pad.transform"), static_cast<int>(padButton(B::North)));
  EXPECT_FALSE(store.hasKey("opt.key.punch")) << "an action at its defaults is not saved";
  EXPECT_EQ(store.getInt("opt.pad.gear"), static_cast<int>(padButton(B::RightShoulder))) << "it gave North up";

  // Without the reset the table would still hold the new bindings and the load would prove
  // nothing.
  Actions::resetToDefaults();
  Actions::load(store);
  EXPECT_EQ(Actions::find("transform")->keys[0], K::Y);
  EXPECT_EQ(Actions::find("transform")->pads[0], padButton(B::North));

  struct Bad {
    const char* key;
    int value;
    std::string_view id;
    bool pad;
    // Zero-based, while the key name counts from one: opt.key2 is slot 1 and opt.pad3 is slot 2.
    int slot;
    int kept;  // what the slot holds after the load
  } bad[] = {
      {"opt.key.punch", 5000, "punch", false, 0, static_cast<int>(K::H)},
      {"opt.key.punch", -3, "punch", false, 0, static_cast<int>(K::H)},
      {"opt.key2.jump", 200, "jump", false, 1, static_cast<int>(K::Space)},  // 200 is no key
      {"opt.pad.jump", 999, "jump", true, 0, static_cast<int>(padButton(B::South))},
      {"opt.pad3.sub-fire", 15, "sub-fire", true, 2, 0},
      {"opt.key.gear", 0, "gear", false, 0, 0},  // saved as nothing: a valid choice
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.key);
    MemoryStore saved;
    saved.setInt(b.key, b.value);
    Actions::resetToDefaults();
    // Remembers where the log stands, so a complaint from an earlier case cannot satisfy this one.
    const size_t from = Log::lines().size();
    Actions::load(saved);
    const Action* a = Actions::find(b.id);
    EXPECT_EQ(b.pad ? static_cast<int>(a->pads[static_cast<size_t>(b.slot)])
                    : static_cast<int>(a->keys[static_cast<size_t>(b.slot)]),
              b.kept);
    // A rejected value must be logged with its key. Zero is accepted as an empty binding, so it
    // must leave no such line.
    EXPECT_EQ(Log::contains(std::string("\"") + b.key + "\" " + std::to_string(b.value), from), b.value != 0);
  }
}

TEST_F(ActionsTest, LabelsReadAsThePlayerSeesThem) {
  struct Case {
    KeyCode key;
    const char* label;
  } keys[] = {{K::T, "T"}, {K::Space, "Space"}, {K::LeftControl, "Left Ctrl"}, {K::UpArrow, "Up"},
              {K::Escape, "Esc"}, {K::Alpha1, "1"}, {K::F11, "F11"}, {K::None, ""}};
  for (const Case& c : keys) EXPECT_EQ(keyLabel(c.key), c.label);
  EXPECT_EQ(padInputLabel(padButton(B::South)), "A");
  EXPECT_EQ(padInputLabel(padButton(B::RightShoulder)), "RB");
  EXPECT_EQ(padInputLabel(padAxis(GamepadAxis::RightTrigger, true)), "RT");
  EXPECT_EQ(padInputLabel(padAxis(GamepadAxis::LeftY, false)), "Left stick down");
  EXPECT_EQ(padInputLabel(PadInput::None), "");
  EXPECT_EQ(Actions::bindingLabel("transform", false), "T");
  EXPECT_EQ(Actions::bindingLabel("transform", true), "RB");
  Actions::bindPad("punch", PadInput::None);
  // An unbound action shows a dash, whereas the label of PadInput::None itself is empty.
  EXPECT_EQ(Actions::bindingLabel("punch", true), "-");
  // Covers both valid ranges, 0 to 14 and 32 to 43, with the gap between them and a negative code.
  // The same limits make the load above reject 15.
  for (int code = -1; code < 64; ++code)
    EXPECT_EQ(validPadInput(code), (code >= 0 && code <= 14) || (code >= 32 && code < 44)) << code;
}

// Only a fresh press changes the device. Inputs held from earlier steps do not take it back, and a
// stick at 0.3 is too near the middle to count as a press.
TEST_F(ActionsTest, TheLastDeviceIsTheOneOfTheLastPress) {
  InputFeed::setGamepadConnected(true);
  struct Step {
    const char* what;
    void (*report)();
    InputDevice device;
  } steps[] = {
      {"at start", [] {}, InputDevice::KeyboardMouse},
      {"a pad button", [] { InputFeed::setGamepadButton(B::South, true); }, InputDevice::Gamepad},
      {"a key", [] { InputFeed::key(K::A, true); }, InputDevice::KeyboardMouse},
      {"a stick resting near the middle", [] { InputFeed::setGamepadAxis(GamepadAxis::LeftX, 0.3f); },
       InputDevice::KeyboardMouse},
      {"the stick pushed", [] { InputFeed::setGamepadAxis(GamepadAxis::LeftX, -0.9f); }, InputDevice::Gamepad},
      {"a click", [] { InputFeed::mouseButton(0, true); }, InputDevice::KeyboardMouse},
      {"the stick still pushed", [] {}, InputDevice::KeyboardMouse},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.report();
    frames(1);
    EXPECT_EQ(Input::lastDevice(), s.device);
  }
}

}  // namespace
}  // namespace shift::testing

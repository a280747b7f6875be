/*
 * Checks the game's input bindings as data, without simulating a key press. One table pins the
 * keys and pad inputs of the listed actions, a second test matches the controls page's sections
 * against the registered actions, and a third asks the conflict lookup about each bound input. All
 * three read the shared Actions registry, which must already be filled when a test body starts. A
 * new action outside the menus therefore needs a place in exactly one section and inputs that
 * clash with nothing read alongside it.
 */
#include "game/state/GameActions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/input/Actions.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using K = KeyCode;
using B = GamepadButton;
using A = GamepadAxis;
namespace actions = game::actions;

using GameActionsTest = EngineTest;

PadInput btn(B b) { return padButton(b); }
// The flag picks the half of the axis: true for the positive side, false for the negative. One
// stick axis can so serve two opposite actions, as LeftY does for WalkForward and WalkBack.
PadInput pos(A a) { return padAxis(a, true); }
PadInput neg(A a) { return padAxis(a, false); }

// The README's controls table, action by action: changing a default changes the README too.
TEST_F(GameActionsTest, EveryActionStartsWithTheReadmesKeysAndPadInputs) {
  struct Case {
    std::string_view id;
    // Rows may list fewer inputs than the array holds; the remaining slots are value-initialised.
    // Since whole arrays are compared, an extra binding in a slot that the row leaves out also
    // fails the test.
    std::array<KeyCode, 2> keys;
    std::array<PadInput, 3> pads;
  } cases[] = {
      {actions::WalkForward, {K::W, K::UpArrow}, {pos(A::LeftY), btn(B::DPadUp)}},
      {actions::WalkBack, {K::S, K::DownArrow}, {neg(A::LeftY), btn(B::DPadDown)}},
      {actions::WalkLeft, {K::A, K::LeftArrow}, {neg(A::LeftX), btn(B::DPadLeft)}},
      {actions::WalkRight, {K::D, K::RightArrow}, {pos(A::LeftX), btn(B::DPadRight)}},
      {actions::Punch, {K::H}, {btn(B::West)}},
      {actions::Jump, {K::J, K::Space}, {btn(B::South)}},
      {actions::SteerLeft, {K::A, K::LeftArrow}, {neg(A::LeftX), btn(B::DPadLeft)}},
      {actions::SteerRight, {K::D, K::RightArrow}, {pos(A::LeftX), btn(B::DPadRight)}},
      {actions::Race, {K::W, K::UpArrow}, {pos(A::RightTrigger)}},
      {actions::Reverse, {K::S, K::DownArrow}, {pos(A::LeftTrigger)}},
      {actions::Brake, {K::Space}, {btn(B::East)}},
      {actions::Gear, {K::G}, {btn(B::North)}},
      {actions::Fire, {K::F, K::LeftControl}, {btn(B::West)}},
      {actions::Siren, {}, {}},
      {actions::Transform, {K::T}, {btn(B::RightShoulder)}},
      {actions::GetOnOff, {K::E}, {btn(B::LeftShoulder)}},
      {actions::Pause, {K::Escape}, {btn(B::Start)}},
      {actions::BikeRide, {K::W, K::UpArrow}, {pos(A::RightTrigger), pos(A::LeftY), btn(B::DPadUp)}},
      {actions::BikeBack, {K::S, K::DownArrow}, {pos(A::LeftTrigger), neg(A::LeftY), btn(B::DPadDown)}},
      {actions::BikeLeanLeft, {K::A, K::LeftArrow}, {neg(A::LeftX), btn(B::DPadLeft)}},
      {actions::BikeLeanRight, {K::D, K::RightArrow}, {pos(A::LeftX), btn(B::DPadRight)}},
      {actions::BikeHandbrake, {K::Space}, {btn(B::East)}},
      {actions::BikeLift, {K::LeftShift, K::RightShift}, {btn(B::LeftShoulder)}},
      {actions::Camera, {K::C}, {btn(B::North)}},
      {actions::Restart, {K::R}, {btn(B::Back)}},
      {actions::SubClimb, {K::W, K::UpArrow}, {pos(A::LeftY), btn(B::DPadUp)}},
      {actions::SubDive, {K::S, K::DownArrow}, {neg(A::LeftY), btn(B::DPadDown)}},
      {actions::SubTurnLeft, {K::A, K::LeftArrow}, {neg(A::LeftX), btn(B::DPadLeft)}},
      {actions::SubTurnRight, {K::D, K::RightArrow}, {pos(A::LeftX), btn(B::DPadRight)}},
      {actions::ThrottleAhead, {K::E}, {pos(A::RightTrigger)}},
      {actions::ThrottleAstern, {K::Q}, {pos(A::LeftTrigger)}},
      {actions::SubFire, {K::Space, K::LeftControl}, {btn(B::South), btn(B::West)}},
      {actions::SubWeapon, {K::Tab}, {btn(B::North)}},
      {actions::SubRepair, {K::R}, {btn(B::East)}},
      {actions::SubMultiple, {K::Alpha1}, {btn(B::LeftShoulder)}},
      {actions::SubGuided, {K::Alpha2}, {btn(B::RightShoulder)}},
      {actions::SubArmour, {K::Alpha3}, {btn(B::RightStick)}},
      {actions::SubAim, {K::Z}, {btn(B::LeftStick)}},
      {actions::SubPause, {K::P, K::Escape}, {btn(B::Start)}},
      {actions::SubUpgrades, {K::U}, {btn(B::Back)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id));
    const Action* a = Actions::find(c.id);
    // Stops the test on an unknown id, because the next lines dereference the pointer.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->keys, c.keys);
    EXPECT_EQ(a->pads, c.pads);
    // The action carries its current keys and, in def, its default ones. Comparing both with the
    // row shows that the current keys start out equal to the defaults.
    EXPECT_EQ(a->def.keys, c.keys);
  }
}

TEST_F(GameActionsTest, TheControlsPageListsEveryActionButTheMenusOnce) {
  std::set<std::string_view> listed;
  for (const actions::Section& s : actions::sections())
    for (std::string_view id : s.ids) {
      EXPECT_NE(Actions::find(id), nullptr) << id;
      // insert() reports false in second when the id is already in the set, which catches an id
      // repeated within a section or across two.
      EXPECT_TRUE(listed.insert(id).second) << id << " is listed twice";
    }
  // The reverse direction: every registered action must have been listed, except those whose
  // contexts equal kMenus exactly, which must be absent.
  for (const Action& a : Actions::all())
    EXPECT_EQ(listed.count(a.def.id), a.def.contexts == kMenus ? 0u : 1u) << a.def.id;
}

TEST_F(GameActionsTest, NoTwoActionsReadTogetherShareAKeyOrAPadInput) {
  for (const Action& a : Actions::all()) {
    SCOPED_TRACE(std::string(a.def.id));
    // Room for the conflicting actions that the lookup reports; only the returned count is checked
    // here.
    const Action* others[4];
    // Sharing a key isn't a conflict in itself: W belongs to both WalkForward and Race, and both
    // must give 0. The loop also passes unused slots, such as Punch's second key, so an empty slot
    // must never count as shared.
    for (KeyCode k : a.keys) EXPECT_EQ(Actions::conflicts(a, k, others), 0) << keyLabel(k);
    for (PadInput p : a.pads) EXPECT_EQ(Actions::conflicts(a, p, others), 0) << padInputLabel(p);
  }
}

}  // namespace
}  // namespace shift::testing

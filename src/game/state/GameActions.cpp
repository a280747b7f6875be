/*
 * Registers the game's own input actions with their default keys and gamepad inputs, and groups
 * action ids for the controls page. Registration happens while static objects are initialised, so
 * no call is needed to start it; sections() later hands out a view of constant tables. The two
 * halves are linked only by the id strings, so an action added to the definitions does not appear
 * under a heading until its id is also put in one of the lists.
 */
#include "game/state/GameActions.h"

#include <array>

#include "platform/input/Actions.h"

namespace shift::game::actions {
namespace {

using platform::ActionDef;
using platform::KeyCode;
using K = platform::KeyCode;
using B = platform::GamepadButton;
using A = platform::GamepadAxis;
using platform::kDriving;
using platform::kFreeRide;
using platform::kOnFoot;
using platform::kSubmarine;

platform::PadInput button(B b) { return platform::padButton(b); }
// The flag picks the half of the axis that counts: LeftX with false is the left half for steering
// left, with true the right half for steering right.
platform::PadInput stick(A a, bool positive) { return platform::padAxis(a, positive); }

// The bool exists only so that its initialiser runs the lambda once; nothing reads it. The ids
// used inside are constexpr, so they are ready whatever order the static objects of other sources
// are initialised in.
[[maybe_unused]] const bool kDefined = [] {
  // Each row gives id, label, the modes it applies in, keys and pad inputs. Modes combine with |,
  // as Transform does for foot and driving. One input may serve several rows when their modes
  // differ: North is Gear while driving, Camera in free ride and SubWeapon in the submarine.
  const ActionDef defs[] = {
      {Punch, "punch", kOnFoot, {K::H}, {button(B::West)}},
      {SteerLeft, "steer left", kDriving, {K::A, K::LeftArrow}, {stick(A::LeftX, false), button(B::DPadLeft)}},
      {SteerRight, "steer right", kDriving, {K::D, K::RightArrow}, {stick(A::LeftX, true), button(B::DPadRight)}},
      {Race, "race pedal", kDriving, {K::W, K::UpArrow}, {stick(A::RightTrigger, true)}},
      {Reverse, "reverse", kDriving, {K::S, K::DownArrow}, {stick(A::LeftTrigger, true)}},
      {Brake, "brake", kDriving, {K::Space}, {button(B::East)}},
      {Gear, "gear (drive, reverse)", kDriving, {K::G}, {button(B::North)}},
      {Siren, "siren on / off", kDriving, {}, {}},
      {Transform, "robot / car", kOnFoot | kDriving, {K::T}, {button(B::RightShoulder)}},
      {GetOnOff, "get in / on / off", kOnFoot | kDriving, {K::E}, {button(B::LeftShoulder)}},
      {Pause, "pause the level", kOnFoot | kDriving, {K::Escape}, {button(B::Start)}},
      {Camera, "next camera view", kFreeRide, {K::C}, {button(B::North)}},
      {Restart, "restart", kFreeRide, {K::R}, {button(B::Back)}},
      {SubClimb, "climb", kSubmarine, {K::W, K::UpArrow}, {stick(A::LeftY, true), button(B::DPadUp)}},
      {SubDive, "dive", kSubmarine, {K::S, K::DownArrow}, {stick(A::LeftY, false), button(B::DPadDown)}},
      {SubTurnLeft, "turn left", kSubmarine, {K::A, K::LeftArrow}, {stick(A::LeftX, false), button(B::DPadLeft)}},
      {SubTurnRight, "turn right", kSubmarine, {K::D, K::RightArrow}, {stick(A::LeftX, true), button(B::DPadRight)}},
      {SubFire, "fire", kSubmarine, {K::Space, K::LeftControl}, {button(B::South), button(B::West)}},
      {SubWeapon, "switch gun / torpedoes", kSubmarine, {K::Tab}, {button(B::North)}},
      {SubRepair, "repair the leaks (hold)", kSubmarine, {K::R}, {button(B::East)}},
      {SubMultiple, "multiple torpedoes", kSubmarine, {K::Alpha1}, {button(B::LeftShoulder)}},
      {SubGuided, "guided torpedoes", kSubmarine, {K::Alpha2}, {button(B::RightShoulder)}},
      {SubArmour, "hull armour", kSubmarine, {K::Alpha3}, {button(B::RightStick)}},
      {SubAim, "precision aim", kSubmarine, {K::Z}, {button(B::LeftStick)}},
      {SubPause, "pause", kSubmarine, {K::P, K::Escape}, {button(B::Start)}},
      {SubUpgrades, "upgrades", kSubmarine, {K::U}, {button(B::Back)}},
  };
  for (const ActionDef& d : defs) platform::Actions::define(d);
  return true;
}();

// These lists also hold ids without a row above, such as Jump and the walking directions, which
// the engine defines.
constexpr std::string_view kOnFootIds[] = {WalkForward, WalkBack, WalkLeft, WalkRight, Punch, Jump};
constexpr std::string_view kDrivingIds[] = {SteerLeft, SteerRight, Race, Reverse, Brake, Gear, Fire, Siren};
constexpr std::string_view kBothIds[] = {Transform, GetOnOff, Pause};
constexpr std::string_view kFreeRideIds[] = {BikeRide, BikeBack, BikeLeanLeft, BikeLeanRight,
                                             BikeHandbrake, BikeLift, Camera, Restart};
constexpr std::string_view kSubmarineIds[] = {SubClimb, SubDive, SubTurnLeft, SubTurnRight, ThrottleAhead,
                                              ThrottleAstern, SubFire, SubWeapon, SubRepair, SubMultiple,
                                              SubGuided, SubArmour, SubAim, SubPause, SubUpgrades};
// Each section stores a span, not a copy, so the id arrays must have static storage and stand
// before this table.
constexpr Section kSections[] = {
    {"ON FOOT", kOnFootIds},
    {"CAR AND BIKE", kDrivingIds},
    {"BOTH FORMS", kBothIds},
    {"FREE RIDE", kFreeRideIds},
    {"SUBMARINE", kSubmarineIds},
};

}  // namespace

std::span<const Section> sections() { return kSections; }

}  // namespace shift::game::actions

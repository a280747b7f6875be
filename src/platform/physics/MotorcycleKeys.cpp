// Hands the keyboard-ridden motorcycles their keys from the action table, once at start-up. The
// actions are defined here because this is where they are read; their defaults: W or Up, the right
// trigger, the stick or the d-pad up rides; S or Down, the left trigger, stick or d-pad down brakes
// and backs up; A D or Left Right, the left stick or the d-pad leans; Space or the east button is
// the handbrake; Shift or the left shoulder lifts the front wheel.
#include "platform/input/Actions.h"
#include "platform/input/Input.h"
#include "platform/physics/MotorcycleController.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {
namespace {

constexpr std::string_view kRide = "bike-ride", kBack = "bike-back", kLeft = "bike-lean-left",
                           kRight = "bike-lean-right", kHandbrake = "bike-handbrake", kLift = "bike-lift";

MotorcycleController::Keys readRidingKeys() {
  MotorcycleController::Keys k;
  k.up = Actions::held(kRide);
  k.down = Actions::held(kBack);
  k.left = Actions::held(kLeft);
  k.right = Actions::held(kRight);
  k.handbrake = Actions::held(kHandbrake);
  k.lift = Actions::held(kLift);
  return k;
}

[[maybe_unused]] const bool kInstalled = [] {
  using K = KeyCode;
  using B = GamepadButton;
  using A = GamepadAxis;
  const ActionDef defs[] = {
      {kRide, "ride", kFreeRide, {K::W, K::UpArrow},
       {padAxis(A::RightTrigger, true), padAxis(A::LeftY, true), padButton(B::DPadUp)}},
      {kBack, "brake and back up", kFreeRide, {K::S, K::DownArrow},
       {padAxis(A::LeftTrigger, true), padAxis(A::LeftY, false), padButton(B::DPadDown)}},
      {kLeft, "lean left", kFreeRide, {K::A, K::LeftArrow}, {padAxis(A::LeftX, false), padButton(B::DPadLeft)}},
      {kRight, "lean right", kFreeRide, {K::D, K::RightArrow}, {padAxis(A::LeftX, true), padButton(B::DPadRight)}},
      {kHandbrake, "handbrake", kFreeRide, {K::Space}, {padButton(B::East)}},
      {kLift, "lift the front wheel", kFreeRide, {K::LeftShift, K::RightShift}, {padButton(B::LeftShoulder)}},
  };
  for (const ActionDef& d : defs) Actions::define(d);
  MotorcycleController::setKeyReader(&readRidingKeys);
  return true;
}();
[[maybe_unused]] const bool kReset = Registry::addResetHook([] { MotorcycleController::setKeyReader(&readRidingKeys); });

}  // namespace
}  // namespace shift::platform

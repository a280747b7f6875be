// Hands the keyboard-ridden motorcycles their keys from the input state, once at start-up. The
// gamepad rides too: the left stick or d-pad steers, the right trigger (or up on the stick)
// rides, the left trigger (or down) brakes and backs up, the east button is the handbrake and
// the left shoulder lifts the front wheel.
#include "platform/input/Input.h"
#include "platform/physics/MotorcycleController.h"
#include "platform/reflect/ClassInfo.h"

namespace shift::platform {
namespace {

constexpr float kPadPressed = 0.5f;  // a stick or trigger past this counts as a held key

bool pad(GamepadAxis axis, float sign) { return Input::gamepadAxis(axis) * sign > kPadPressed; }

MotorcycleController::Keys readRidingKeys() {
  MotorcycleController::Keys k;
  k.up = Input::getKey(KeyCode::UpArrow) || Input::getKey(KeyCode::W) || pad(GamepadAxis::RightTrigger, 1) ||
         pad(GamepadAxis::LeftY, 1) || Input::gamepadButton(GamepadButton::DPadUp);
  k.down = Input::getKey(KeyCode::DownArrow) || Input::getKey(KeyCode::S) || pad(GamepadAxis::LeftTrigger, 1) ||
           pad(GamepadAxis::LeftY, -1) || Input::gamepadButton(GamepadButton::DPadDown);
  k.left = Input::getKey(KeyCode::LeftArrow) || Input::getKey(KeyCode::A) || pad(GamepadAxis::LeftX, -1) ||
           Input::gamepadButton(GamepadButton::DPadLeft);
  k.right = Input::getKey(KeyCode::RightArrow) || Input::getKey(KeyCode::D) || pad(GamepadAxis::LeftX, 1) ||
            Input::gamepadButton(GamepadButton::DPadRight);
  k.handbrake = Input::getKey(KeyCode::Space) || Input::gamepadButton(GamepadButton::East);
  k.lift = Input::getKey(KeyCode::LeftShift) || Input::getKey(KeyCode::RightShift) ||
           Input::gamepadButton(GamepadButton::LeftShoulder);
  return k;
}

[[maybe_unused]] const bool kInstalled = [] {
  MotorcycleController::setKeyReader(&readRidingKeys);
  return true;
}();
[[maybe_unused]] const bool kReset = Registry::addResetHook([] { MotorcycleController::setKeyReader(&readRidingKeys); });

}  // namespace
}  // namespace shift::platform

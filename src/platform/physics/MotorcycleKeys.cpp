// Hands the keyboard-ridden motorcycles their keys from the input state, once at start-up.
#include "platform/input/Input.h"
#include "platform/physics/MotorcycleController.h"

namespace shift::platform {
namespace {

MotorcycleController::Keys readRidingKeys() {
  MotorcycleController::Keys k;
  k.up = Input::getKey(KeyCode::UpArrow) || Input::getKey(KeyCode::W);
  k.down = Input::getKey(KeyCode::DownArrow) || Input::getKey(KeyCode::S);
  k.left = Input::getKey(KeyCode::LeftArrow) || Input::getKey(KeyCode::A);
  k.right = Input::getKey(KeyCode::RightArrow) || Input::getKey(KeyCode::D);
  k.handbrake = Input::getKey(KeyCode::Space);
  k.lift = Input::getKey(KeyCode::LeftShift) || Input::getKey(KeyCode::RightShift);
  return k;
}

[[maybe_unused]] const bool kInstalled = [] {
  MotorcycleController::setKeyReader(&readRidingKeys);
  return true;
}();

}  // namespace
}  // namespace shift::platform

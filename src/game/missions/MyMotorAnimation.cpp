#include "game/missions/MyMotorAnimation.h"

#include "platform/input/Input.h"
#include "platform/physics/MotorcycleController.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

using platform::Input;

namespace {
constexpr float kTriggerHeld = 0.5f;  // a trigger pulled further than this counts as the key
}  // namespace

SHIFT_REGISTER(MyMotorAnimation) {
  RiderAnimation::registerShared(r);
  r.field<&MyMotorAnimation::bikeScript>("bikeScript", platform::Access::ReadOnly);
  RiderAnimation::registerSharedTail(r);
}

void MyMotorAnimation::takeController() { bikeScript = getComponent<platform::InputMotorcycleController>(); }

platform::MotorcycleController& MyMotorAnimation::ownController() { return *bikeScript; }

const std::string* MyMotorAnimation::chooseClip(float s, int gear, bool grounded, float h) const {
  if (s <= kStandKmh) return &animations.stand;
  if (gear != 0) {
    if (s <= kLeanKmh) return &animations.ride;
    if (!grounded) return &animations.jump;
    if (h > 0) return &animations.right;
    if (h < 0) return &animations.left;
    return &animations.ride;
  }
  const bool reverseHeld = Input::getKey(platform::KeyCode::DownArrow) ||
                           Input::gamepadAxis(platform::GamepadAxis::LeftTrigger) > kTriggerHeld;
  if (s > 0 && reverseHeld) return &animations.back;
  return nullptr;
}

}  // namespace shift::game

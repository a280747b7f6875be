/*
 * Picks the rider's clip for the bike with the input-driven controller, which it also hands to the
 * shared logic of RiderAnimation. Forward gears decide by speed, ground contact and steering,
 * whereas gear 0 also asks the input system whether the reverse key is held.
 */
#include "game/missions/MyMotorAnimation.h"

#include "game/state/GameActions.h"
#include "platform/input/Actions.h"
#include "platform/input/Input.h"
#include "platform/physics/MotorcycleController.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

using platform::Input;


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
  // Speeds up to 2 km/h have already returned the standing clip, so for a bike rolling in gear 0
  // the key decides between the reversing clip and nullptr.
  const bool reverseHeld = platform::Actions::held(actions::Reverse);
  if (s > 0 && reverseHeld) return &animations.back;
  return nullptr;
}

}  // namespace shift::game

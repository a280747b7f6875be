/*
 * Picks the clip for a motorcycle rider out of speed, gear, ground contact and steering, and
 * supplies the bike's own controller to the shared rider logic of RiderAnimation.
 */
#include "game/missions/MotorAnimation.h"

#include "platform/physics/MotorcycleController.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(MotorAnimation) {
  RiderAnimation::registerShared(r);
  r.field<&MotorAnimation::bikeScript>("bikeScript", platform::Access::ReadOnly);
  RiderAnimation::registerSharedTail(r);
}

void MotorAnimation::takeController() { bikeScript = getComponent<platform::MotorcycleController>(); }

const std::string* MotorAnimation::chooseClip(float s, int gear, bool grounded, float h) const {
  if (s <= kStandKmh) return &animations.stand;
  // Comes before the airborne and steering tests, so in gear 0 at 30 km/h the back clip wins even
  // off the ground.
  if (gear == 0) return &animations.back;
  if (s <= kLeanKmh) return &animations.ride;
  if (!grounded) return &animations.jump;
  if (h > 0) return &animations.right;
  if (h < 0) return &animations.left;
  return &animations.ride;
}

}  // namespace shift::game

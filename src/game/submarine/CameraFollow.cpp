/*
 * Moves a camera after the submarine by blending its position and rotation a fixed share per
 * physics step, then re-aiming it. The blended rotation survives only as the up direction given to
 * the final lookAt.
 */
#include "game/submarine/CameraFollow.h"

#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

using platform::Access;
using platform::Vec3;
namespace math = platform::math;

SHIFT_REGISTER(CameraFollow) {
  r.field<&CameraFollow::playerSubmarine>("playerSubmarine");
  r.field<&CameraFollow::playerSubmarineRigidbody>("playerSubmarineRigidbody");
  r.field<&CameraFollow::shipCameraOffsetTarget>("shipCameraOffsetTarget");
  r.field<&CameraFollow::rotationFollowStrength>("rotationFollowStrength");
  r.field<&CameraFollow::positionFollowStrength>("positionFollowStrength");
  r.field<&CameraFollow::defaultRotation>("defaultRotation", Access::ReadOnly);
}

void CameraFollow::FixedUpdate() {
  const platform::Transform& s = playerSubmarine->transform();
  const platform::Rigidbody& b = *playerSubmarineRigidbody;
  platform::Transform& c = transform();
  // Angular velocity is turned into the hull's axes first, so z is the roll rate whatever the
  // heading.
  const float roll = s.inverseTransformDirection(b.angularVelocity()).z;
  const Vec3 offset = s.transformDirection(shipCameraOffsetTarget);
  const Vec3 goal = s.transformPoint(Vec3(-roll, 0.3f, -0.3f)) + offset;
  // At 0.2 the gap to a still goal shrinks to 0.8, then 0.64 of its size.
  c.setPosition((1 - positionFollowStrength) * c.position() + positionFollowStrength * goal);
  defaultRotation = c.rotation();
  defaultRotation = math::slerp(defaultRotation, b.rotation(), rotationFollowStrength);
  c.setRotation(defaultRotation);
  c.lookAt(c.position() + s.forward(), c.up());
}

}  // namespace shift::game

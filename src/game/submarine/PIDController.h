#pragma once
// PIDController: the steering torque that turns a rigid body toward a point, as a
// proportional term on the yaw and pitch errors (degrees) and a derivative term that damps the
// body's own turning. No integral term and no state: the caller owns the gains and limits.
//
// Pitch is corrected only once the target lies within angleThreshold degrees of dead ahead in
// yaw, so a missile first swings round and then climbs or dives. Roll is never driven, only
// damped. Each component of the result is clamped to the matching component of maxTorque.
#include "platform/core/Math.h"

namespace shift::platform {
class Transform;
class Rigidbody;
}  // namespace shift::platform

namespace shift::game {

class PIDController {
 public:
  // The clamped torque in the agent's local axes (x pitch, y yaw, z roll) that turns agent toward
  // targetPosition (world); angleThreshold in degrees, gains per degree and per radian per second.
  static platform::Vec3 GetTorque(const platform::Transform& agent, const platform::Rigidbody& body,
                                  const platform::Vec3& targetPosition, float angleThreshold, float p_coeff,
                                  float d_coeff, const platform::Vec3& maxTorque);
  // The same from the agent's pose and its angular velocity (world axes, radians per second).
  static platform::Vec3 GetTorque(const platform::Transform& agent, const platform::Vec3& angularVelocity,
                                  const platform::Vec3& targetPosition, float angleThreshold, float p_coeff,
                                  float d_coeff, const platform::Vec3& maxTorque);
};

}  // namespace shift::game

#include "game/submarine/PIDController.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace shift::game {

using platform::Vec3;
namespace math = platform::math;

Vec3 PIDController::GetTorque(const platform::Transform& agent, const platform::Rigidbody& body,
                              const Vec3& targetPosition, float angleThreshold, float p_coeff, float d_coeff,
                              const Vec3& maxTorque) {
  return GetTorque(agent, body.angularVelocity(), targetPosition, angleThreshold, p_coeff, d_coeff, maxTorque);
}

Vec3 PIDController::GetTorque(const platform::Transform& agent, const Vec3& angularVelocity,
                              const Vec3& targetPosition, float angleThreshold, float p_coeff, float d_coeff,
                              const Vec3& maxTorque) {
  const Vec3 p = agent.inverseTransformPoint(targetPosition);
  float yaw = math::angle(Vec3(0, 0, 1), Vec3(p.x, 0, p.z));
  if (p.x < 0) yaw = -yaw;
  float pitch = 0;
  if (std::abs(yaw) < angleThreshold) {
    pitch = math::angle(Vec3(0, 0, 1), Vec3(0, p.y, p.z));
    // A target above needs the nose up, which is a negative turn about x.
    if (p.y > 0) pitch = -pitch;
  }
  const Vec3 proportional = Vec3(pitch, yaw, 0) * p_coeff;
  const Vec3 derivative = -agent.inverseTransformDirection(angularVelocity) * d_coeff;
  Vec3 torque = proportional + derivative;
  // A negative limit in the data limits like its magnitude rather than inverting the range.
  for (int i = 0; i < 3; ++i) torque[i] = std::clamp(torque[i], -std::abs(maxTorque[i]), std::abs(maxTorque[i]));
  return torque;
}

}  // namespace shift::game

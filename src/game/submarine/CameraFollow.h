#pragma once
// CameraFollow: the submarine's chase camera. Every physics step it eases toward a point behind
// and above the submarine (shipCameraOffsetTarget in the submarine's axes, plus (-roll rate,
// 0.3, -0.3) of the submarine's local space, so a rolling hull swings the camera out to the
// side) and eases its rotation toward the hull's; then it looks exactly along the hull's forward,
// keeping only the eased roll. The weights are per physics step, so the lag is the same at any
// frame rate.
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Rigidbody;
}

namespace shift::game {

class CameraFollow : public platform::Behaviour {
  SHIFT_CLASS(CameraFollow, platform::Behaviour)

 public:
  platform::Ref<platform::SceneObject> playerSubmarine;      // the submarine followed
  platform::Ref<platform::Rigidbody> playerSubmarineRigidbody;  // its body: angular velocity, rotation
  platform::Vec3 shipCameraOffsetTarget{0};  // offset from the submarine in its local axes
  float rotationFollowStrength = 0.08f;      // share of the remaining rotation per physics step
  float positionFollowStrength = 0.2f;       // share of the remaining distance per physics step
  platform::Quat defaultRotation{1, 0, 0, 0};  // the eased rotation of the current step

  void FixedUpdate() override;
};

}  // namespace shift::game

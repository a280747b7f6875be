#pragma once
// CameraRotate: the game-over screen's showcase camera. Every frame it faces its target and
// slides one unit per second of game time along its own right axis, so it circles the target
// slowly (counter-clockwise seen from above), drifting outward a little with every step.
#include "platform/scene/Object.h"

namespace shift::game {

class CameraRotate : public platform::Behaviour {
  SHIFT_CLASS(CameraRotate, platform::Behaviour)

 public:
  platform::Ref<platform::SceneObject> target;  // what the camera circles

  void Update() override;
};

}  // namespace shift::game

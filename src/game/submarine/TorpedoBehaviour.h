#pragma once
// TorpedoBehaviour: a self-propelled torpedo. Once activated it moves itself `speed` units per
// second along its forward axis, sweeping a ray over each frame's step; on a hit it sends
// "OnTorpedoHit" to what it hit (no receiver needed) and removes itself. It also removes itself
// when its lifetime runs out. Until ActivateTorpedo it neither moves nor ages.
#include "platform/scene/Object.h"

namespace shift::game {

class TorpedoBehaviour : public platform::Behaviour {
  SHIFT_CLASS(TorpedoBehaviour, platform::Behaviour)

 public:
  float lifetime = 10;  // seconds left
  float speed = 100;    // units per second
  bool isActivated = false;

  void Update() override;
  // Starts it running.
  void ActivateTorpedo();
};

}  // namespace shift::game

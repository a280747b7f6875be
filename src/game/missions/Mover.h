#pragma once
// Mover: launches its object once. Before the first frame it sets the object's rigid body
// moving along the object's forward axis at `speed`; from then on the body carries it (gravity,
// drag and collisions act as its settings say). Projectile templates carry one so that their
// copies fly off the muzzle they were placed at.
#include "platform/scene/Object.h"

namespace shift::platform {
class Rigidbody;
}  // namespace shift::platform

namespace shift::game {

class Mover : public platform::Behaviour {
  SHIFT_CLASS(Mover, platform::Behaviour)

 public:
  platform::Ref<platform::Rigidbody> rBody;  // the rigid body of its own object, taken before the first frame
  float speed = 0;                           // launch speed, units per second

  // Takes the own rigid body and sets its velocity to forward x speed.
  void Start() override;
};

}  // namespace shift::game

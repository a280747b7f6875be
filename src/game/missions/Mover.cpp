#include "game/missions/Mover.h"

#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(Mover) {
  r.field<&Mover::rBody>("rBody", Access::ReadOnly);
  r.field<&Mover::speed>("speed");
}

void Mover::Start() {
  rBody = getComponent<platform::Rigidbody>();
  // A template without a rigid body fails here with a logged missing reference.
  rBody->setVelocity(transform().forward() * speed);
}

}  // namespace shift::game

/*
 * Runs the torpedo's flight one frame at a time. A frame that is still alive and finds its path
 * clear returns early from Update, so both a hit and a spent lifetime end at the single destroy
 * call.
 */
#include "game/submarine/TorpedoBehaviour.h"

#include <glm/geometric.hpp>

#include "game/state/CalledNames.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace shift::game {

using platform::Access;
using platform::Vec3;

SHIFT_REGISTER(TorpedoBehaviour) {
  r.field<&TorpedoBehaviour::lifetime>("lifetime");
  r.field<&TorpedoBehaviour::speed>("speed");
  r.field<&TorpedoBehaviour::isActivated>("isActivated");
  r.method<&TorpedoBehaviour::ActivateTorpedo>("ActivateTorpedo");
}

void TorpedoBehaviour::ActivateTorpedo() { isActivated = true; }

void TorpedoBehaviour::Update() {
  if (!isActivated) return;
  platform::Transform& t = transform();
  const Vec3 from = t.position();
  const Vec3 next = from + t.forward() * speed * platform::Time::deltaTime();
  lifetime -= platform::Time::deltaTime();
  if (lifetime > 0) {
    platform::RaycastHit hit;
    // The ray is as long as this frame's step, so a thin collider between the two positions is
    // noticed: speed 100 over 0.02 s sweeps 2 units.
    if (!platform::Physics::raycast(from, t.forward(), glm::distance(from, next), hit)) {
      t.setPosition(next);
      return;
    }
    hit.collider->object().sendMessage(names::OnTorpedoHit);
  }
  object().scene().destroy(object());
}

}  // namespace shift::game

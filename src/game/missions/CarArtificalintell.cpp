#include "game/missions/CarArtificalintell.h"

#include "game/state/CalledNames.h"
#include "game/state/Tags.h"
#include "platform/kit/WaypointMover.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(CarArtificalintell) { r.method<&CarArtificalintell::Delaay>("Delaay"); }

namespace {
// The path mover of the traffic car; a car without one fails at the call that needs it.
platform::WaypointMover& moverOf(const platform::SceneObject& o) {
  return platform::Ref<platform::WaypointMover>(o.getComponent<platform::WaypointMover>()).get();
}
}  // namespace

bool CarArtificalintell::blocks(std::string_view tag) {
  return tag == tags::Plyr || tag == tags::Patient || tag == tags::Traffic;
}

void CarArtificalintell::haltFor(const platform::Collider& other) {
  if (blocks(other.object().tag())) moverOf(object()).Stop();
}

void CarArtificalintell::OnTriggerEnter(platform::Collider& other) { haltFor(other); }

void CarArtificalintell::OnTriggerStay(platform::Collider& other) { haltFor(other); }

void CarArtificalintell::OnTriggerExit(platform::Collider& other) {
  // One restart per leaving blocker, never merged: two leaving close together restart twice.
  if (blocks(other.object().tag())) Invoke(names::Delaay, kRestartDelay);
}

void CarArtificalintell::Delaay() { moverOf(object()).StartMoving(); }

}  // namespace shift::game

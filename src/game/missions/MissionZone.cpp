/*
 * Fires a binding when a collider with an accepted tag enters, or when Trigger is called directly;
 * both paths share the same armed check, entry count and one-shot rule.
 */
#include "game/missions/MissionZone.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(MissionZone) {
  r.field<&MissionZone::tags>("tags");
  r.field<&MissionZone::onEnter>("onEnter");
  r.field<&MissionZone::once>("once");
  r.field<&MissionZone::entries>("entries", Access::ReadOnly);
  r.method<&MissionZone::Trigger>("Trigger");
  r.method<&MissionZone::Disarm>("Disarm");
  r.method<&MissionZone::Arm>("Arm");
}

bool MissionZone::counts(const platform::SceneObject& o) const {
  // With no tags listed nothing matches, so only a direct Trigger call can fire the zone.
  return std::any_of(tags.begin(), tags.end(), [&](const std::string& t) { return o.compareTag(t); });
}

void MissionZone::OnTriggerEnter(platform::Collider& other) {
  // A car's body collider may sit on a child part; the car's tag is on its body's object.
  const platform::Rigidbody* body = other.attachedRigidbody();
  if (counts(other.object()) || (body && counts(body->object()))) Trigger();
}

void MissionZone::Trigger() {
  // Being armed is simply the enabled state, so an inactive object also blocks the call.
  if (!isActiveAndEnabled()) return;
  ++entries;
  onEnter.invoke();
  // Runs after the binding, so with once set, an Arm call made from onEnter is undone here.
  if (once) Disarm();
}

void MissionZone::Disarm() { setEnabled(false); }

void MissionZone::Arm() { setEnabled(true); }

}  // namespace shift::game

#pragma once
// What getting into and out of a parked vehicle needs to find, shared by CarTrigger and
// BikeTrigger. Each lookup throws through the checked references when the piece is missing.
#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Rigidbody;
class BoxCollider;
}  // namespace shift::platform

namespace shift::game::vehicle_entry {

// The chosen player, read anew at every use: the store is the one truth.
int selected();
// The vehicle's rigid body; throws MissingReference when it has none.
platform::Rigidbody& bodyOf(const platform::SceneObject& o);
// The vehicle's solid box, not its trigger volume: switching the volume off instead would leave
// the parked prop colliding. Throws MissingReference when there is none.
platform::BoxCollider& solidBoxOf(const platform::SceneObject& o);
// Child `child` of the current level's mission root; throws on a bad level or child index.
platform::SceneObject& missionStage(const platform::List<platform::Ref<platform::SceneObject>>& roots, int child);

}  // namespace shift::game::vehicle_entry

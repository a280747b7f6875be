/*
 * Finds a vehicle's parts by child index; door wraps the animator lookup in a checked Ref, so a
 * missing animator throws at get().
 */
#include "game/missions/ParkedVehicle.h"

#include "platform/anim/Animator.h"

namespace shift::game::parked_vehicle {

platform::SceneObject& part(const platform::SceneObject& vehicle, int index) {
  return vehicle.transform().getChild(index).object();
}

platform::Animator& door(const platform::SceneObject& vehicle, int index) {
  return platform::Ref<platform::Animator>(part(vehicle, index).getComponent<platform::Animator>()).get();
}

}  // namespace shift::game::parked_vehicle

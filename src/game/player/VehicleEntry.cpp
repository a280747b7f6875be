/*
 * Finds the pieces needed to enter or leave a vehicle: the stored player choice, its rigid body
 * and solid box, and a mission stage object. Possibly null pointers go through a Ref, whose get()
 * raises the error.
 */
#include "game/player/VehicleEntry.h"

#include "game/flow/LevelSelectionManager.h"
#include "game/state/SavedKeys.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/store/Store.h"

namespace shift::game::vehicle_entry {

int selected() { return keys::selectedPlayer(platform::Engine::current().store()); }

platform::Rigidbody& bodyOf(const platform::SceneObject& o) {
  return platform::Ref<platform::Rigidbody>(o.getComponent<platform::Rigidbody>()).get();
}

platform::BoxCollider& solidBoxOf(const platform::SceneObject& o) {
  platform::BoxCollider* found = nullptr;
  // The first box that is not a trigger wins.
  for (platform::BoxCollider* b : o.getComponents<platform::BoxCollider>())
    if (!b->isTrigger) {
      found = b;
      break;
    }
  return platform::Ref<platform::BoxCollider>(found).get();
}

platform::SceneObject& missionStage(const platform::List<platform::Ref<platform::SceneObject>>& roots, int child) {
  // Levels count from 1 and the list from 0, so level 3 reads roots.at(2).
  return roots.at(LevelSelectionManager::levelnumber - 1)->transform().getChild(child).object();
}

}  // namespace shift::game::vehicle_entry

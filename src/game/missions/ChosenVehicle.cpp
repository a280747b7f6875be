/*
 * Start narrows the vehicles to the stored choice, and LateUpdate keeps the minimap on the chosen
 * vehicle while its driving form is active.
 */
#include "game/missions/ChosenVehicle.h"

#include "game/player/VehicleEntry.h"
#include "platform/kit/Minimap.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(ChosenVehicle) {
  r.field<&ChosenVehicle::vehicles>("vehicles");
  r.field<&ChosenVehicle::drivers>("drivers");
  r.field<&ChosenVehicle::minimap>("minimap");
}

void ChosenVehicle::Start() {
  const int chosen = vehicle_entry::selected();
  // A choice outside the list matches no index, so every vehicle that is set gets deactivated.
  for (int i = 0; i < static_cast<int>(vehicles.size()); ++i)
    if (i != chosen && vehicles[i].getOrNull() != nullptr) vehicles[i]->setActive(false);
}

void ChosenVehicle::LateUpdate() {
  if (drivers.empty()) return;
  const int chosen = vehicle_entry::selected();
  platform::SceneObject* driver = drivers.at(chosen).getOrNull();
  if (driver == nullptr || !driver->activeInHierarchy()) return;
  platform::SceneObject& vehicle = vehicles.at(chosen).get();
  // The comparison limits setTarget to frames where the minimap follows something else.
  if (minimap->targetObject() != &vehicle) minimap->setTarget(&vehicle);
}

}  // namespace shift::game

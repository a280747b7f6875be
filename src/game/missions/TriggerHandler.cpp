/*
 * Answers a contact tagged tags::PlayerCar by switching scene objects and removing the objective
 * marker by name. It records nothing, so a further entry would repeat the same calls.
 */
#include "game/missions/TriggerHandler.h"

#include "game/flow/LevelSelectionManager.h"
#include "game/state/CalledNames.h"
#include "game/state/Tags.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::game {

SHIFT_REGISTER(TriggerHandler) {
  r.field<&TriggerHandler::trigger>("trigger");
  r.field<&TriggerHandler::carbutton>("carbutton");
  r.field<&TriggerHandler::Bikebutton>("Bikebutton");
}

void TriggerHandler::OnTriggerEnter(platform::Collider& other) {
  if (!other.compareTag(tags::PlayerCar)) return;
  // The level decides only whether the bike button joins in: level 4 ends with both buttons
  // active, level 2 with the car button alone.
  switch (LevelSelectionManager::levelnumber) {
    case 2:
    case 6: carbutton->setActive(true); break;
    case kBikeLevel: Bikebutton->setActive(true); break;
    default: break;
  }
  trigger->setActive(false);
  platform::MinimapMarker::destroyNamed(object().scene(), names::ObjectiveMarker);
  // Shown again whatever the level: every zone lets the player swap back into the car.
  carbutton->setActive(true);
}

}  // namespace shift::game

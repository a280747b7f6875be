/*
 * Start derives the health from the level number, and DoDamage subtracts from it without a floor:
 * 20 less two hits of 15 ends at -10.
 */
#include "game/missions/TargetDamageController.h"

#include "game/flow/LevelSelectionManager.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(TargetDamageController) {
  r.field<&TargetDamageController::startingHealth>("startingHealth");
  r.field<&TargetDamageController::currentHealth>("currentHealth", platform::Access::ReadOnly);
}

float TargetDamageController::healthForLevel(int level) {
  switch (level) {
    case 2:
    case 4:
    case 6:
      return 20;
    default:
      return 50;
  }
}

void TargetDamageController::Start() {
  startingHealth = healthForLevel(LevelSelectionManager::levelnumber);
  // Until this runs currentHealth is 0, which RoadBlockStage would take for a broken block.
  currentHealth = startingHealth;
}

void TargetDamageController::DoDamage(float damageValue, platform::Vec3, platform::Vec3, bool) {
  currentHealth -= damageValue;
}

}  // namespace shift::game

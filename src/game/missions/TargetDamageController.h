#pragma once
// TargetDamageController: a plain damageable target (a road block, a floating buoy). Before the
// first frame its health is set from the level being played: the even levels 2, 4 and 6 make
// light targets of 20, every other level (and the submarine mode, which plays no level) sturdy
// ones of 50. Damage only lowers the health; the target never destroys itself, so whoever
// places it decides what happens at or below 0 (a level stage breaking the block, a score).
#include "game/player/IDamageable.h"
#include "platform/scene/Object.h"

namespace shift::game {

class TargetDamageController : public platform::Behaviour, public IDamageable {
  SHIFT_CLASS(TargetDamageController, platform::Behaviour)

 public:
  float startingHealth = 0;  // overwritten before the first frame from the level number
  float currentHealth = 0;

  // Both healths from LevelSelectionManager::levelnumber.
  void Start() override;
  // currentHealth -= damageValue; the hit point, normal and doLeak are not used.
  void DoDamage(float damageValue, platform::Vec3 hitPosition, platform::Vec3 hitNormal,
                bool doLeak) override;

  // The health a target starts with on level `level` (any number; unknown levels give 50).
  static float healthForLevel(int level);
};

}  // namespace shift::game

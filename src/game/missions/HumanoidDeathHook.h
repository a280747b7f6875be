#pragma once
// HumanoidDeathHook: the game's step in the humanoid enemy AI of the third-person package. It
// sits on the enemy's object beside its HumanoidEnemyAI and runs at the start of each of the
// AI's target updates. While the enemy's health is above 0 it does nothing and the AI chooses
// its target as usual. Once the health is 0 or less, the AI's own target choice is skipped and,
// once per death, the kill is counted and the mission moves on:
//   1. n = saved "EnemiesCount"
//   2. child 1 of the enemy's parent object is activated (the next step of the mission)
//   3. "Die<n + 1>" is logged
//   4. "EnemiesCount" = n + 1
//   5. the AI's destination is its own position, so it stops
//   6. the AI's `objectivescren`, when set, is activated
//   7. the AI's current target is cleared
//   8. the current objective's minimap marker ("Item[Button](Clone)") is destroyed, if any.
// The dead AI keeps running target updates until the package removes it at the end of the death
// animation; those later updates repeat nothing. Health rising above 0 again ends that death, so
// a revived enemy that falls again counts again.
//
// A failing step (no parent, a parent with fewer than two children) stops the steps there; the
// frame loop logs it once and the death still counts as handled.
#include "platform/scene/Object.h"

namespace shift::platform {
class HumanoidEnemyAI;
}

namespace shift::game {

class HumanoidDeathHook : public platform::Behaviour {
  SHIFT_CLASS(HumanoidDeathHook, platform::Behaviour)

 public:
  static constexpr int kRevealedChild = 1;  // the parent's child shown when this enemy dies

  bool deathHandled = false;  // the steps ran for the current death

  // Plugs the game's step into every humanoid enemy AI's target update.
  void Awake() override;

  // The target-update hook of `ai`: true (skip the AI's choice) once its health is used up.
  bool OnTargetUpdate(platform::HumanoidEnemyAI& ai);

  // The process-wide hook: hands the update to the enabled HumanoidDeathHook on the AI's object;
  // an AI without one keeps the package's own behaviour (false).
  static bool dispatch(platform::HumanoidEnemyAI& ai);
  // Installs dispatch as the package AI's target-update hook (idempotent).
  static void install();

 private:
  void onDeath(platform::HumanoidEnemyAI& ai);
};

}  // namespace shift::game

#pragma once
// BothFormsStage: the mission stage of a fight against opponents that change form whenever the
// player does. Each opponent is an enemy robot (EnemyAI) and its car form (carAi); the two forms
// die apart, so an opponent is beaten only once both are down. Every frame, until it ends:
//   - counts the robots and cars down (dead, or gone from the scene) and shows the counts in
//     `status` when they change;
//   - shows `carOnly` (the car form's fire button) while one of `playerCars` is out, and hides
//     it while the player is on foot; while it drives, F or Left Ctrl going down calls `onFire`
//     (the car form's gun), as on the armed cars, and holding the keys or `fireButton` calls it
//     again every `fireInterval` seconds (FireTrigger);
//   - keeps every car aimed at the player: a car whose `Player` is not in play (another
//     character's root, or none) is pointed at the active object tagged "PlayerCar";
//   - loses the stage when one of `playerCars` is destroyed (CarScript.IsDead): calls `onLost`
//     once (the in-level controller's loss) and sets `lost`;
//   - wins it when every robot and every car is down: shows `reveal` (the finish) once and sets
//     `won`.
// A stage with no opponents listed never wins. Nothing happens after it is won or lost.
#include <string>

#include "game/player/FireTrigger.h"
#include "platform/core/List.h"
#include "platform/input/KeyCode.h"
#include "platform/reflect/Binding.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Text;
}

namespace shift::game {

class EnemyAI;
class carAi;
class CarScript;

class BothFormsStage : public platform::Behaviour {
  SHIFT_CLASS(BothFormsStage, platform::Behaviour)

 public:
  platform::List<platform::Ref<EnemyAI>> robots;                  // each opponent's robot form
  platform::List<platform::Ref<carAi>> cars;                      // each opponent's car form
  platform::List<platform::Ref<CarScript>> playerCars;            // the player's car forms
  platform::List<platform::Ref<platform::SceneObject>> reveal;    // shown when the stage is won
  platform::List<platform::Ref<platform::SceneObject>> carOnly;   // shown while the player drives
  platform::MethodBinding onLost;                                 // called when the player's car is wrecked
  platform::MethodBinding onFire;                                 // called by the fire keys while driving
  platform::Ref<platform::SceneObject> fireButton;                // the on-screen fire button, optional
  float fireInterval = FireTrigger::kDefaultInterval;             // seconds between shots while fire is held
  platform::Ref<platform::Text> status;                           // the counts, optional
  std::string statusFormat = "ROBOTS DOWN {}/{}     CARS WRECKED {}/{}";
  // The fire keys are the "fire" action (F, Left Ctrl, the west button), read as the "Fire1" button.

  int robotsDown = 0;  // read-only
  int carsDown = 0;    // read-only
  bool won = false;    // read-only
  bool lost = false;   // read-only

  // Counts, aims, shows and ends the stage as described above.
  void Update() override;

 private:
  void showStatus();
  void aimCars();
  int shownRobots_ = -1;
  int shownCars_ = -1;
  FireTrigger trigger_;
};

}  // namespace shift::game

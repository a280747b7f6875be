#pragma once
// TriggerHandler: a trigger zone on the mission route. When the player's car (a collider tagged
// "PlayerCar") drives into its volume, the zone object `trigger` is hidden for good, the current
// objective's minimap marker ("Item[Button](Clone)") is removed and the vehicle-entry buttons are
// shown so the player can switch vehicle there: the car button in every level, the bike button
// as well in level 4.
//
// The object carries a trigger volume (a collider with isTrigger set). The zone keeps no state.
#include "platform/scene/Object.h"

namespace shift::game {

class TriggerHandler : public platform::Behaviour {
  SHIFT_CLASS(TriggerHandler, platform::Behaviour)

 public:
  static constexpr int kBikeLevel = 4;  // the level whose zones also offer the bike

  platform::Ref<platform::SceneObject> trigger;     // the zone object, hidden when the car arrives
  platform::Ref<platform::SceneObject> carbutton;   // the car-entry button
  platform::Ref<platform::SceneObject> Bikebutton;  // the bike-ride button

  // Reacts to the player's car only; anything else entering changes nothing.
  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace shift::game

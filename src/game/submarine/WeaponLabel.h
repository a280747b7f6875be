#pragma once
// WeaponLabel: writes the selected weapon's name ("GUN" or "TORPEDO") into the text on its own
// object every frame, beside the weapon icon, so the switch button says what fires.
#include "platform/scene/Object.h"

namespace shift::game {

class Weapons;

class WeaponLabel : public platform::Behaviour {
  SHIFT_CLASS(WeaponLabel, platform::Behaviour)

 public:
  platform::Ref<Weapons> weapons;

  void Update() override;
};

}  // namespace shift::game

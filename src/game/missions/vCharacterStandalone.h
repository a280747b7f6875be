#pragma once
// vCharacterStandalone: a humanoid character of the third-person package that owns health and
// stamina and takes melee hits. It starts alive with full health and stamina, and finds its
// floating health bar among its own components and children before its first frame.
//
// Each hit through TakeDamage shows the hit effect ("TriggerHitParticle" to the character),
// restarts the health recovery delay, lowers health with no lower bound, feeds the health bar,
// tells the attacker "PlayHitSound" and asks for a gamepad rumble ("GamepadVibration", 0.25).
// Taking damage never decides death: health may fall below zero; only a character that
// something else marked dead ignores further hits.
#include "platform/kit/CharacterBase.h"

namespace shift::platform {
class HealthBar;
}

namespace shift::game {

class vCharacterStandalone : public platform::CharacterBase {
  SHIFT_CLASS(vCharacterStandalone, platform::CharacterBase)

 public:
  static constexpr float kHitVibration = 0.25f;  // rumble strength asked for on every hit

  platform::Ref<platform::HealthBar> healthSlider;  // the floating health bar, or none

  // Alive, full health and stamina, recovery delay restarted, health bar found.
  void Start() override;
  // One landed hit, in the order described above; ignored when dead.
  void TakeDamage(platform::Damage damage) override;
};

}  // namespace shift::game

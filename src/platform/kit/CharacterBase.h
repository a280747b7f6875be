#pragma once
// CharacterBase: the health, stamina and ragdoll state every humanoid of the third-person
// package shares, with four operations a game character may override: ResetRagdoll,
// GetUp, EnableRagdoll and TakeDamage. Health and stamina recover over time once their
// recovery delays have run out; a hit restarts the health delay.
#include "platform/kit/Damage.h"
#include "platform/scene/Object.h"

namespace shift::platform {

class HealthBar;

class CharacterBase : public Behaviour {
  SHIFT_CLASS(CharacterBase, Behaviour)

 public:
  float maxHealth = 100;
  float currentHealth = 100;
  float healthRecovery = 0;              // points per second once the delay ran out
  float healthRecoveryDelay = 0;         // seconds after a hit before health recovers
  float currentHealthRecoveryDelay = 0;  // seconds left of that delay
  float maxStamina = 200;
  float currentStamina = 200;
  float staminaRecovery = 1.2f;          // points per second once the delay ran out
  float staminaRecoveryDelay = 0;        // seconds after spending stamina before it recovers
  float currentStaminaRecoveryDelay = 0;
  bool isDead = false;
  bool ragdolled = false;                // the ragdoll state: limp and out of the character's control

  // Switches the character back out of its ragdoll (animator and controller on again).
  virtual void ResetRagdoll();
  // Gets up from the ragdoll: resets it unless the character is dead.
  virtual void GetUp();
  // Throws the character into its ragdoll: its animator and character controller stop.
  virtual void EnableRagdoll();
  // Takes a hit: ignored when dead; otherwise sends the hit effect, restarts the health
  // recovery delay, lowers health (death at 0 or less), feeds the health bar and tells the
  // sender "PlayHitSound"; a ragdoll hit throws the character into its ragdoll.
  virtual void TakeDamage(Damage damage);
  // TakeDamage of a plain hit of `value` points (for scripts and animation events).
  void ApplyDamage(int value);
  // Spends stamina (not below 0) and restarts its recovery delay.
  void ReduceStamina(float amount);
  // The first health bar on the character or below it, or nullptr.
  HealthBar* healthBar() const;

  void Start() override;
  void Update() override;

 protected:
  // Called once when health first reaches 0 or less by TakeDamage.
  virtual void onDeath() {}
};

}  // namespace shift::platform

#include "game/missions/vCharacterStandalone.h"

#include "game/state/CalledNames.h"
#include "platform/kit/HealthBar.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(vCharacterStandalone) { r.field<&vCharacterStandalone::healthSlider>("healthSlider"); }

void vCharacterStandalone::Start() {
  isDead = false;
  currentHealth = maxHealth;
  currentStamina = maxStamina;
  currentHealthRecoveryDelay = healthRecoveryDelay;
  healthSlider = healthBar();
}

void vCharacterStandalone::TakeDamage(platform::Damage damage) {
  if (isDead) return;
  const platform::Vec3 me = transform().position();
  // The hit is moved onto the character's vertical axis at the hit's height, so the burst
  // points from the blow into the body whatever the height of the strike.
  const platform::Vec3 hitPoint(me.x, damage.hitPosition.y, me.z);
  const platform::Quat hitRotation = platform::math::lookRotation(hitPoint - damage.hitPosition);
  platform::HitEffect effect;
  effect.position = hitPoint;
  effect.rotation = hitRotation;
  effect.hitName = damage.attackName;
  platform::HitEffect::send(object(), effect);
  currentHealthRecoveryDelay = healthRecoveryDelay;
  currentHealth -= static_cast<float>(damage.value);
  if (platform::HealthBar* bar = healthSlider.getOrNull()) bar->TakeDamage(static_cast<float>(damage.value));
  if (platform::SceneObject* attacker = damage.sender.getOrNull()) attacker->sendMessage(names::PlayHitSound);
  object().sendMessage(names::GamepadVibration, kHitVibration);
}

}  // namespace shift::game

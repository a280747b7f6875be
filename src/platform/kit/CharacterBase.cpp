/*
 * Keeps the running health, stamina and ragdoll state of a character. Start fills both pools, and
 * Update counts each recovery delay down before it refills that pool. Damage enters through
 * TakeDamage, directly or by way of ApplyDamage, and ReduceStamina is the matching way to spend
 * stamina; both restart the delay that Update counts. Setting isDead ends recovery and further
 * damage, and no method here clears it.
 */
#include "platform/kit/CharacterBase.h"

#include "platform/anim/Animator.h"
#include "platform/kit/HealthBar.h"
#include "platform/physics/CharacterController.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Time.h"

namespace shift::platform {

SHIFT_REGISTER(CharacterBase) {
  r.field<&CharacterBase::maxHealth>("maxHealth");
  r.field<&CharacterBase::currentHealth>("currentHealth");
  r.field<&CharacterBase::healthRecovery>("healthRecovery");
  r.field<&CharacterBase::healthRecoveryDelay>("healthRecoveryDelay");
  r.field<&CharacterBase::currentHealthRecoveryDelay>("currentHealthRecoveryDelay");
  r.field<&CharacterBase::maxStamina>("maxStamina");
  r.field<&CharacterBase::currentStamina>("currentStamina");
  r.field<&CharacterBase::staminaRecovery>("staminaRecovery");
  r.field<&CharacterBase::staminaRecoveryDelay>("staminaRecoveryDelay");
  r.field<&CharacterBase::currentStaminaRecoveryDelay>("currentStaminaRecoveryDelay");
  r.field<&CharacterBase::isDead>("isDead");
  r.field<&CharacterBase::ragdolled>("ragdolled");
  r.method<&CharacterBase::ResetRagdoll>("ResetRagdoll");
  r.method<&CharacterBase::GetUp>("GetUp");
  r.method<&CharacterBase::EnableRagdoll>("EnableRagdoll");
  r.method<&CharacterBase::ApplyDamage>("ApplyDamage");
}

void CharacterBase::Start() {
  currentHealth = maxHealth;
  currentStamina = maxStamina;
  currentHealthRecoveryDelay = healthRecoveryDelay;
}

void CharacterBase::Update() {
  if (isDead) return;
  const float dt = Time::deltaTime();
  // The delay and the recovery do not share a frame: with 0.5 seconds left and frames of 0.2,
  // three frames bring the delay to -0.1 and the fourth is the first to heal. Health at 0 or less
  // is not refilled, so recovery cannot revive a character.
  if (currentHealthRecoveryDelay > 0) currentHealthRecoveryDelay -= dt;
  else if (currentHealth < maxHealth && currentHealth > 0)
    currentHealth = std::min(maxHealth, currentHealth + healthRecovery * dt);
  if (currentStaminaRecoveryDelay > 0) currentStaminaRecoveryDelay -= dt;
  else if (currentStamina < maxStamina)
    currentStamina = std::min(maxStamina, currentStamina + staminaRecovery * dt);
}

void CharacterBase::ResetRagdoll() {
  ragdolled = false;
  if (auto* a = getComponent<Animator>()) a->setEnabled(true);
  if (auto* cc = getComponent<CharacterController>()) cc->setEnabled(true);
}

void CharacterBase::GetUp() {
  if (!isDead && ragdolled) ResetRagdoll();
}

void CharacterBase::EnableRagdoll() {
  ragdolled = true;
  if (auto* a = getComponent<Animator>()) a->setEnabled(false);
  if (auto* cc = getComponent<CharacterController>()) cc->setEnabled(false);
}

void CharacterBase::TakeDamage(Damage damage) {
  if (isDead) return;
  const Vec3 p = transform().position();
  HitEffect effect;
  // Places the effect on the character's vertical axis at the height of the hit, so the direction
  // from hit to effect is level. ApplyDamage passes the character's own position, which leaves no
  // direction, and the rotation then stays identity.
  effect.position = Vec3(p.x, damage.hitPosition.y, p.z);
  const Vec3 along = effect.position - damage.hitPosition;
  if (along.x * along.x + along.y * along.y + along.z * along.z > 1e-8f) effect.rotation = math::lookRotation(along);
  effect.hitName = damage.attackName;
  HitEffect::send(object(), effect);
  currentHealthRecoveryDelay = healthRecoveryDelay;
  currentHealth -= static_cast<float>(damage.value);
  if (HealthBar* bar = healthBar()) bar->TakeDamage(static_cast<float>(damage.value));
  if (SceneObject* s = damage.sender.getOrNull()) s->sendMessage("PlayHitSound");
  if (currentHealth <= 0) {
    // Set before onDeath, so a hit dealt from inside that callback returns at the top of
    // TakeDamage and death is not handled twice.
    isDead = true;
    onDeath();
  }
  if (damage.activeRagdoll && !ragdolled) EnableRagdoll();
}

void CharacterBase::ApplyDamage(int value) {
  Damage d;
  d.value = value;
  d.hitPosition = transform().position();
  TakeDamage(d);
}

void CharacterBase::ReduceStamina(float amount) {
  currentStamina = std::max(0.0f, currentStamina - amount);
  currentStaminaRecoveryDelay = staminaRecoveryDelay;
}

HealthBar* CharacterBase::healthBar() const { return object().getComponentInChildren<HealthBar>(true); }

}  // namespace shift::platform

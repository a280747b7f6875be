/*
 * Keeps the hull's health and ends the game when it runs out. Collisions and weapon hits both go
 * through DoDamage, which applies the armour factor, refreshes the display and calls Die at zero
 * or below. The armour is a flag held up by a coroutine, so DoDamage only has to read it at the
 * moment of the hit.
 */
#include "game/submarine/DamageController.h"

#include <fmt/format.h>

#include "game/state/SavedKeys.h"
#include "game/state/Scenes.h"
#include "game/submarine/LeakController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"

namespace shift::game {

using platform::Access;
using platform::Vec3;

SHIFT_REGISTER(DamageController) {
  r.field<&DamageController::startingHP>("startingHP");
  r.field<&DamageController::collisionDamage>("collisionDamage");
  r.field<&DamageController::currentHP>("currentHP");
  r.field<&DamageController::armorDamageMultiplier>("armorDamageMultiplier");
  r.field<&DamageController::armorActivated>("armorActivated", Access::ReadOnly);
  r.field<&DamageController::hpDisplayText>("hpDisplayText");
  r.field<&DamageController::leakController>("leakController", Access::ReadOnly);
  r.field<&DamageController::hitSound>("hitSound");
  r.method<&DamageController::Die>("Die");
  r.method<&DamageController::ActivateHullArmor>("ActivateHullArmor");
  r.method<&DamageController::RefreshHpValue>("RefreshHpValue");
}

void DamageController::Start() {
  currentHP = startingHP;
  leakController = getComponent<LeakController>();
  RefreshHpValue();
}

void DamageController::OnCollisionEnter(const platform::Collision&) {
  // The zero position and normal are placeholders; with doLeak false they are never read.
  DoDamage(collisionDamage, Vec3(0), Vec3(0), false);
}

void DamageController::RefreshHpValue() {
  // The cast drops the fraction, so 0.6 health shows as "0%" while the hull is still alive.
  hpDisplayText->setText(currentHP <= 0 ? std::string("Destroyed")
                                        : fmt::format("{}%", static_cast<long long>(currentHP)));
}

void DamageController::DoDamage(float damageValue, Vec3 hitPosition, Vec3 hitNormal, bool doLeak) {
  // With a multiplier of 0.25, a hit of 20 costs 5 while the armour is on.
  const float taken = armorActivated ? armorDamageMultiplier * damageValue : damageValue;
  currentHP -= taken;
  if (platform::AudioSource* s = hitSound.getOrNull()) s->PlayOneShot(s->clip);
  RefreshHpValue();
  if (doLeak) leakController->AddLeak(hitPosition, hitNormal);
  if (currentHP <= 0) Die();
}

void DamageController::Die() {
  // Without this guard a second call would add GamePoints to Points again.
  if (died_) return;
  died_ = true;
  platform::Engine& engine = platform::Engine::current();
  platform::Store& store = engine.store();
  const int total = store.getInt(keys::GamePoints) + store.getInt(keys::Points);
  store.setInt(keys::Points, total);
  platform::Log::info("Total : {}", total);
  engine.scenes().loadScene(std::string(scenes::GameOver));
}

void DamageController::ActivateHullArmor(float time) {
  // The old timer must be stopped first, or it would switch the new armour off early: 10 seconds
  // renewed after 6 would end at 10 instead of 16.
  if (armorActivateCoroutine) StopCoroutine(armorActivateCoroutine);
  armorActivateCoroutine = StartCoroutine(HullArmorTimer(time));
}

platform::Routine DamageController::HullArmorTimer(float time) {
  armorActivated = true;
  co_await platform::WaitForSeconds{time};
  armorActivated = false;
}

}  // namespace shift::game

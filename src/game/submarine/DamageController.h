#pragma once
// DamageController: the submarine's hull health. Weapons damage it through IDamageable (with
// doLeak true, which asks LeakController for a leak) and every collision costs collisionDamage
// (never a leak). While the timed armour is on, damage is scaled by armorDamageMultiplier. The
// display shows the health truncated to a whole number with "%", or "Destroyed" at 0 or below.
//
// Die() adds this game's "GamePoints" to the saved total "Points", logs "Total : " and the total,
// and loads "GameOver". Several hits in one frame, or the flooding routine calling it every frame
// over capacity, can call it again before the scene changes: only the first call of a hull counts,
// so a game's points reach the total once. Sound: hitSound plays its clip once per damage taken.
#include "game/player/IDamageable.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace shift::platform {
class Text;
class AudioSource;
}  // namespace shift::platform

namespace shift::game {

class LeakController;

class DamageController : public platform::Behaviour, public IDamageable {
  SHIFT_CLASS(DamageController, platform::Behaviour)

 public:
  float startingHP = 0;             // health at the start
  float collisionDamage = 0;        // damage of every collision
  float currentHP = 0;              // health now
  float armorDamageMultiplier = 1;  // damage factor while the armour is on
  bool armorActivated = false;
  platform::RoutineHandle armorActivateCoroutine;
  platform::Ref<platform::Text> hpDisplayText;
  platform::Ref<LeakController> leakController;  // on the same object, fetched before the first frame
  platform::Ref<platform::AudioSource> hitSound;  // may stay empty: no sound

  void Start() override;
  void OnCollisionEnter(const platform::Collision& collision) override;

  void DoDamage(float damageValue, platform::Vec3 hitPosition, platform::Vec3 hitNormal, bool doLeak) override;
  // Adds the game's points to the total once, then loads "GameOver"; later calls do nothing.
  void Die();
  // Armour on for `time` seconds of game time from now (a running timer is replaced).
  void ActivateHullArmor(float time);
  // Shows the health, or "Destroyed".
  void RefreshHpValue();

  // True once Die has counted this game's points.
  bool died() const { return died_; }

 private:
  platform::Routine HullArmorTimer(float time);
  bool died_ = false;
};

}  // namespace shift::game

#pragma once
// Damage: the record every melee hit carries to a character's TakeDamage, and HitEffect,
// what the character's hit-particle component is told about a hit.
#include <string>

#include "platform/scene/Object.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {

struct Damage {
  int value = 15;              // damage points
  bool ignoreDefense = false;  // the hit goes through the target's defence
  bool activeRagdoll = false;  // the hit throws the target into its ragdoll
  Ref<SceneObject> sender;     // the attacker; told "PlayHitSound" when the hit lands
  Vec3 hitPosition{0};         // world position of the hit
  int recoil_id = 1;           // the recoil reaction to play
  std::string attackName;      // name of the attack, passed on as the hit effect's name

  Damage() = default;
  // Every value, in this order (the recoil id is stored in recoil_id).
  Damage(int value_, bool ignoreDefense_, bool activeRagdoll_, Ref<SceneObject> sender_, int recoil_ID,
         Vec3 hitPosition_, std::string attackName_)
      : value(value_),
        ignoreDefense(ignoreDefense_),
        activeRagdoll(activeRagdoll_),
        sender(sender_),
        hitPosition(hitPosition_),
        recoil_id(recoil_ID),
        attackName(std::move(attackName_)) {}
  // Copies every field of another record.
  Damage(const Damage& other) = default;
  Damage& operator=(const Damage& other) = default;
};

// Adds the fields of a Damage member to a class's registration as "<prefix>.value",
// "<prefix>.ignoreDefense" ... so scene data can set a record inside a component.
template <typename C, Damage C::*Member>
void registerDamageFields(ClassInfo& info, const std::string& prefix);

// A hit as the hit-particle component sees it.
struct HitEffect {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  std::string hitName;

  // Sends "TriggerHitParticle" (the hit name as its argument) to every component of `to`; a
  // receiver reads the whole record through pending() while the message runs. Returns the
  // number of receivers.
  static int send(SceneObject& to, const HitEffect& effect);
  // The record being sent, or nullptr outside send().
  static const HitEffect* pending();
};

}  // namespace shift::platform

#include "platform/kit/DamageFields.inl"

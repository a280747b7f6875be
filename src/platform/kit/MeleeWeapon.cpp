/*
 * Casts a ray forward from the weapon's owner and hands the first living character found a copy of
 * the weapon's damage. Strike searches and calls hit to deliver; neither plays a sound, so
 * PlayHitSound is a separate call.
 */
#include "platform/kit/MeleeWeapon.h"

#include "platform/kit/CharacterBase.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Reflect.h"

namespace shift::platform {

SHIFT_REGISTER(MeleeWeapon) {
  registerDamageFields<MeleeWeapon, &MeleeWeapon::damage>(MeleeWeapon::staticClass(), "damage");
  r.field<&MeleeWeapon::owner>("owner");
  r.field<&MeleeWeapon::reach>("reach");
  r.field<&MeleeWeapon::strikeHeight>("strikeHeight");
  r.field<&MeleeWeapon::hitMask>("hitMask");
  r.field<&MeleeWeapon::hitSound>("hitSound");
  r.field<&MeleeWeapon::hitClip>("hitClip");
  r.method<&MeleeWeapon::PlayHitSound>("PlayHitSound");
  // The name Strike is bound to the void wrapper, so a call by name gets no character back.
  r.method<&MeleeWeapon::StrikeNow>("Strike");
}

CharacterBase* MeleeWeapon::Strike() {
  SceneObject& from = owner ? *owner : object();
  const Transform& t = from.transform();
  const Vec3 origin = t.position() + Vec3(0, strikeHeight, 0);
  Physics::raycastAll(origin, t.forward(), reach, hits_, static_cast<uint32_t>(hitMask), false);
  for (const RaycastHit& h : hits_) {
    SceneObject* o = h.collider ? &h.collider->object() : h.object;
    if (!o || o->transform().isChildOf(t)) continue;  // the owner's own body
    if (CharacterBase* c = o->getComponentInParent<CharacterBase>()) {
      // A dead character does not end the search, so a living one behind it can still take the
      // hit.
      if (c->isDead) continue;
      hit(*c, h.point);
      return c;
    }
  }
  return nullptr;
}

void MeleeWeapon::hit(CharacterBase& target, const Vec3& point) {
  // Filling in a copy leaves the configured record unchanged between hits.
  Damage d(damage);
  d.sender = &object();
  d.hitPosition = point;
  target.TakeDamage(d);
}

void MeleeWeapon::PlayHitSound() {
  // Counts calls, even when no source or clip is there to play.
  ++hitSounds_;
  AudioSource* a = hitSound.getOrNull();
  if (!a) a = getComponent<AudioSource>();
  if (a && !hitClip.empty()) a->PlayOneShot(hitClip);
}

}  // namespace shift::platform

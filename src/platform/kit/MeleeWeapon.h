#pragma once
// MeleeWeapon: a fist, bat or blade. Strike() lands a hit on the first character within
// reach in front of the weapon's owner, through that character's TakeDamage with the
// weapon's Damage record (its sender is this object); "PlayHitSound" plays the hit sound.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/kit/Damage.h"
#include "platform/physics/Physics.h"

namespace shift::platform {

class CharacterBase;

class MeleeWeapon : public Component {
  SHIFT_CLASS(MeleeWeapon, Component)

 public:
  Damage damage;                 // what each hit carries (hitPosition and sender are filled in)
  Ref<SceneObject> owner;        // whose front the reach is measured from; empty: this object
  float reach = 1.6f;            // units in front of the owner
  float strikeHeight = 1;        // the strike's height above the owner's feet
  int hitMask = -1;              // layers the strike can hit
  Ref<AudioSource> hitSound;     // empty: an audio source on this object
  std::string hitClip = "punch"; // played once per landed hit

  // Lands a hit on the first character (not the owner) within reach; returns it, or nullptr.
  CharacterBase* Strike();
  // Lands a hit on `target` at `point` through its TakeDamage.
  void hit(CharacterBase& target, const Vec3& point);
  // Plays the hit sound once.
  void PlayHitSound();
  // Number of hit sounds played.
  int hitSoundsPlayed() const { return hitSounds_; }
  // Calls Strike (for animation events and delayed calls).
  void StrikeNow() { Strike(); }

 private:
  int hitSounds_ = 0;
  std::vector<RaycastHit> hits_;
};

}  // namespace shift::platform

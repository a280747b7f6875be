#pragma once
// HitParticle: answers "TriggerHitParticle" with a particle burst at the hit, turned
// along the hit's direction (see HitEffect in Damage.h). A particle system on the
// character's own object is never moved (it would carry the character with it).
#include <string>

#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Object.h"

namespace shift::platform {

class HitParticle : public Component {
  SHIFT_CLASS(HitParticle, Component)

 public:
  Ref<ParticleSystem> particles;  // moved to the hit and burst; empty: one on this object, burst in place
  int burstCount = 16;

  // Bursts at the pending hit effect's place (at this object when sent by name alone).
  void TriggerHitParticle(std::string hitName);
  // Number of bursts so far and the last hit's name.
  int bursts() const { return bursts_; }
  const std::string& lastHitName() const { return lastHitName_; }

 private:
  int bursts_ = 0;
  std::string lastHitName_;
};

}  // namespace shift::platform

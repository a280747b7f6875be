#include "platform/kit/HitParticle.h"

#include "platform/kit/Damage.h"
#include "platform/reflect/Reflect.h"

namespace shift::platform {

SHIFT_REGISTER(HitParticle) {
  r.field<&HitParticle::particles>("particles");
  r.countField<&HitParticle::burstCount>("burstCount", 10000);
  r.method<&HitParticle::TriggerHitParticle>("TriggerHitParticle");
}

void HitParticle::TriggerHitParticle(std::string hitName) {
  ++bursts_;
  lastHitName_ = std::move(hitName);
  ParticleSystem* ps = particles.getOrNull();
  if (!ps) ps = getComponent<ParticleSystem>();
  if (!ps) return;
  // A particle system on the character itself bursts where it stands: moving it to the hit
  // would lift the character off its feet and turn it along the blow.
  if (const HitEffect* e = HitEffect::pending(); e && &ps->object() != &object())
    ps->transform().setPositionAndRotation(e->position, e->rotation);
  ps->Emit(burstCount);
}

}  // namespace shift::platform

#include "platform/kit/Damage.h"

namespace shift::platform {

namespace {
const HitEffect* gPending = nullptr;
}

int HitEffect::send(SceneObject& to, const HitEffect& effect) {
  // Messages carry one plain argument; the rest of the record rides along for the length of
  // the (synchronous) call, restored afterwards so a nested hit cannot leave it dangling.
  const HitEffect* outer = gPending;
  gPending = &effect;
  int n = 0;
  try {
    n = to.sendMessage("TriggerHitParticle", effect.hitName);
  } catch (...) {
    gPending = outer;
    throw;
  }
  gPending = outer;
  return n;
}

const HitEffect* HitEffect::pending() { return gPending; }

}  // namespace shift::platform

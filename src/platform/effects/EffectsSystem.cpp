#include "platform/effects/EffectsSystem.h"

#include <algorithm>
#include <memory>

#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Scene.h"

namespace shift::platform {
void EffectsSystem::animate(float dt) {
  // Simulation calls no game code, so the list cannot change while we walk it.
  for (ParticleSystem* p : systems_) p->simulate(dt);
}

void EffectsSystem::add(ParticleSystem& p) {
  if (std::find(systems_.begin(), systems_.end(), &p) == systems_.end()) systems_.push_back(&p);
}

void EffectsSystem::remove(ParticleSystem& p) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), &p), systems_.end());
}

}  // namespace shift::platform

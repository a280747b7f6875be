#pragma once
// The per-scene effects state: simulates every enabled particle system once a
// frame in SceneSystem::animate with the scaled frame time.
#include <vector>

#include "platform/scene/SceneSystem.h"

namespace shift::platform {

class ParticleSystem;

class EffectsSystem : public SceneSystem {
 public:
  void animate(float dt) override;
  void add(ParticleSystem& p);
  void remove(ParticleSystem& p);
  // Every enabled particle system, for the renderer.
  const std::vector<ParticleSystem*>& particleSystems() const { return systems_; }

 private:
  std::vector<ParticleSystem*> systems_;
};

}  // namespace shift::platform

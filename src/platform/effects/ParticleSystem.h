#pragma once
// ParticleSystem: CPU particles as plain state. While playing it emits
// rateOverTime particles a second (plus a burst at burstTime of each cycle) from
// a cone along the object's forward axis, up to maxParticles alive; particles fly
// at startSpeed, fall with gravityModifier x 9.81, and die after startLifetime.
// The buffer is reserved once, so simulating allocates nothing per frame.
// Stop ends emission; live particles play out. Simulation runs in scaled time in
// SceneSystem::animate, in world space.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Object.h"

namespace shift::platform {

struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  Color color;
  float size = 1;
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem;

// The emission settings of a system, as a handle (empty handles throw MissingReference).
class EmissionModule {
 public:
  EmissionModule() = default;
  explicit EmissionModule(ParticleSystem& system) : system_(&system) {}
  // Particles per second while playing.
  float rateOverTime() const;
  void setRateOverTime(float rate);
  // Emission on or off (bursts included).
  bool enabled() const;
  void setEnabled(bool on);

 private:
  Ref<ParticleSystem> system_;
};

// The main settings of a system, as a handle.
class MainModule {
 public:
  MainModule() = default;
  explicit MainModule(ParticleSystem& system) : system_(&system) {}
  float startSpeed() const;
  void setStartSpeed(float speed);
  float startLifetime() const;
  void setStartLifetime(float seconds);

 private:
  Ref<ParticleSystem> system_;
};

class ParticleSystem : public Component {
  SHIFT_CLASS(ParticleSystem, Component)

 public:
  float duration = 5;          // one emission cycle, seconds
  bool looping = true;         // start a new cycle after each
  bool playOnAwake = true;
  float startLifetime = 2;
  float startSpeed = 5;
  float startSize = 0.3f;
  Color startColor;
  float gravityModifier = 0;
  int maxParticles = 500;
  bool emissionEnabled = true;
  float rateOverTime = 10;
  int burstCount = 0;          // particles emitted at once at burstTime of each cycle
  float burstTime = 0;
  float shapeAngle = 25;       // cone half-angle in degrees around +z
  float shapeRadius = 0.1f;    // emission disc radius
  int randomSeed = 1;

  // Starts (or resumes) emitting from the start of a cycle.
  void Play();
  // Stops emitting; live particles finish their lives (Clear removes them).
  void Stop();
  // Removes every particle.
  void Clear();
  // Emits n particles now, within maxParticles.
  void Emit(int n);
  // True while emitting or while particles live.
  bool isPlaying() const;
  bool isEmitting() const { return emitting_; }
  // Live particles, for the renderer and tests.
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Handles to the emission and main settings.
  EmissionModule emission() { return EmissionModule(*this); }
  MainModule main() { return MainModule(*this); }

  // Advances by dt scaled seconds; called by the effects system.
  void simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void reserve();
  float random01();
  void spawn();
  std::vector<Particle> particles_;
  float cycleTime_ = 0;
  float emitCarry_ = 0;
  bool emitting_ = false;
  bool burstDone_ = false;
  uint32_t rng_ = 0;
};

}  // namespace shift::platform

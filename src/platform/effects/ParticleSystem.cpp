/*
 * Runs a particle emitter on the CPU. OnEnable lists the component with the scene's EffectsSystem,
 * whose animate calls simulate() each frame; that ages and moves the live particles first and then
 * emits new ones through Emit() and spawn(). Random numbers come from a generator private to each
 * component, apart from the shared Random, so the effects do not disturb its sequence.
 */
#include "platform/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/effects/EffectsSystem.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(ParticleSystem) {
  r.field<&ParticleSystem::duration>("duration");
  r.field<&ParticleSystem::looping>("looping");
  r.field<&ParticleSystem::playOnAwake>("playOnAwake");
  r.field<&ParticleSystem::startLifetime>("startLifetime");
  r.field<&ParticleSystem::startSpeed>("startSpeed");
  r.field<&ParticleSystem::startSize>("startSize");
  r.field<&ParticleSystem::startColor>("startColor");
  r.field<&ParticleSystem::gravityModifier>("gravityModifier");
  r.countField<&ParticleSystem::maxParticles>("maxParticles", 10000);
  r.field<&ParticleSystem::emissionEnabled>("emissionEnabled");
  r.field<&ParticleSystem::rateOverTime>("rateOverTime");
  r.countField<&ParticleSystem::burstCount>("burstCount", 10000);
  r.field<&ParticleSystem::burstTime>("burstTime");
  r.field<&ParticleSystem::shapeAngle>("shapeAngle");
  r.field<&ParticleSystem::shapeRadius>("shapeRadius");
  r.field<&ParticleSystem::randomSeed>("randomSeed");
  r.method<&ParticleSystem::Play>("Play");
  r.method<&ParticleSystem::Stop>("Stop");
  r.method<&ParticleSystem::Clear>("Clear");
  r.method<&ParticleSystem::Emit>("Emit");
}

float EmissionModule::rateOverTime() const { return system_->rateOverTime; }
// Clamps only on this path; the public field can still be set negative, so simulate() clamps
// again.
void EmissionModule::setRateOverTime(float rate) { system_->rateOverTime = std::max(0.0f, rate); }
bool EmissionModule::enabled() const { return system_->emissionEnabled; }
void EmissionModule::setEnabled(bool on) { system_->emissionEnabled = on; }
float MainModule::startSpeed() const { return system_->startSpeed; }
void MainModule::setStartSpeed(float speed) { system_->startSpeed = speed; }
float MainModule::startLifetime() const { return system_->startLifetime; }
void MainModule::setStartLifetime(float seconds) { system_->startLifetime = seconds; }

// Only ever grows the buffer, so lowering maxParticles keeps the memory and just stops new spawns.
void ParticleSystem::reserve() {
  const size_t cap = static_cast<size_t>(std::max(0, maxParticles));
  if (particles_.capacity() < cap) particles_.reserve(cap);
}

float ParticleSystem::random01() {
  // A xorshift state of zero would stay zero for good, so the low bit is forced on. A nonzero
  // state never becomes zero, which lets zero mean not seeded yet, as when Emit() runs before
  // Awake().
  if (rng_ == 0) rng_ = static_cast<uint32_t>(randomSeed) * 2654435761u | 1u;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleSystem::spawn() {
  if (particles_.size() >= static_cast<size_t>(std::max(0, maxParticles))) return;
  reserve();
  const Transform& tr = transform();
  // A direction inside the cone: uniform angle about +z, tilt up to shapeAngle.
  const float around = random01() * 2 * math::kPi;
  const float tilt = random01() * shapeAngle * math::kDeg2Rad;
  const Vec3 localDir(std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around), std::cos(tilt));
  // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at half the
  // radius, inside which a quarter of the area lies.
  const float r = shapeRadius * std::sqrt(random01());
  // Reuses the angle of the direction, so particles lean outward from the axis and do not cross
  // it.
  const Vec3 localPos(r * std::cos(around), r * std::sin(around), 0);
  Particle p;
  p.position = tr.transformPoint(localPos);
  p.velocity = tr.transformDirection(localDir) * startSpeed;
  p.color = startColor;
  p.size = startSize;
  p.lifetime = std::max(1e-3f, startLifetime);
  particles_.push_back(p);
}

void ParticleSystem::Play() {
  reserve();
  emitting_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
  burstDone_ = false;
}

void ParticleSystem::Stop() { emitting_ = false; }
void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int n) {
  // A zero or negative n emits nothing, and once the system is full the remaining calls return
  // before drawing random numbers.
  for (int i = 0; i < n; ++i) spawn();
}

bool ParticleSystem::isPlaying() const { return emitting_ || !particles_.empty(); }

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  const Vec3 gravity(0, -9.81f * gravityModifier, 0);
  // Age and move, removing the dead by swapping in the last (order does not matter).
  for (size_t i = 0; i < particles_.size();) {
    // After a swap, i stays put so the particle moved into this slot is still aged in this step.
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity is updated before position, so the move already includes this step's gravity.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!emitting_) return;
  const float before = cycleTime_;
  cycleTime_ += dt;
  if (emissionEnabled) {
    if (!burstDone_ && burstCount > 0 && cycleTime_ >= burstTime && before <= burstTime) {
      burstDone_ = true;
      Emit(burstCount);
    }
    // Carries the fraction over between steps. At 10 a second and dt 0.016 each step adds 0.16;
    // the seventh reaches 1.12, emits one particle and keeps 0.12.
    emitCarry_ += std::max(0.0f, rateOverTime) * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
  }
  if (cycleTime_ >= duration) {
    // A zero duration never reaches fmod, where it would give NaN; emission ends after its first
    // step instead.
    if (looping && duration > 0) {
      cycleTime_ = std::fmod(cycleTime_, duration);
      burstDone_ = false;
    } else {
      emitting_ = false;
    }
  }
}

void ParticleSystem::Awake() { rng_ = static_cast<uint32_t>(randomSeed) * 2654435761u | 1u; }

void ParticleSystem::OnEnable() {
  if (auto* s = object().scene().system<EffectsSystem>()) s->add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (auto* s = object().scene().system<EffectsSystem>()) s->remove(*this);
}

// Running the removal again after OnDisable does no harm, as removing an unlisted system changes
// nothing.
void ParticleSystem::OnDestroy() { OnDisable(); }

}  // namespace shift::platform

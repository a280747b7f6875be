#pragma once
// MissileController: a thrust-driven guided missile. Every physics step it pushes along its
// forward axis and applies controlValues as a torque in its own axes (as an angular acceleration,
// rad/s^2, so the gains do not depend on the missile's shape); while locked it steers
// toward its target with PIDController.GetTorque (steeringP, steeringD and steeringAngleThreshold
// from the scene data; zero gains fly straight). Each frame it sweeps a ray over the path flown:
// a hit damages the hit hierarchy's IDamageable and detonates at once. The lock holds while the
// target is active, within maxLockAngle of the nose and within range (exactly at either still
// holds); a failed lock test starts a countdown of noLockLifetime that nothing cancels. Detonation
// stops the missile, hides its body, cuts the exhaust, copies hitEffect and, waitForTrailFade
// seconds later, deactivates the missile.
//
// On creation the target is the ITrackable on the object tagged "Player"; SetTarget replaces it.
#include "game/submarine/ITrackable.h"
#include "platform/core/Math.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Template.h"

namespace shift::platform {
class Rigidbody;
}

namespace shift::game {

class MissileController : public platform::Behaviour {
  SHIFT_CLASS(MissileController, platform::Behaviour)

 public:
  enum class MissileState { Locked = 0, LostLock = 1, SelfDestructing = 2, Destroyed = 3 };

  platform::Ref<platform::SceneObject> body;  // the visible body, hidden at detonation
  MissileState missileState = MissileState::Locked;
  float waitForTrailFade = 0;
  platform::Ref<platform::ParticleSystem> exhaustParticleSystem;
  platform::EmissionModule exhaustEmissionModule;
  float range = 0;           // farthest target distance that keeps the lock
  float maxLockAngle = 0;    // widest angle off the nose that keeps the lock, degrees
  float noLockLifetime = 0;  // seconds from losing the lock to detonation
  float thrust = 0;
  platform::Vec3 maxTurningTorques{0};  // per-axis limit of the steering torque
  platform::Vec3 controlValues{0};      // torque of every physics step, local axes
  float damageEnergy = 0;
  platform::TemplateRef hitEffect;
  platform::Ref<platform::Rigidbody> rBody;
  platform::Vec3 previousPosition{0};
  float steeringAngleThreshold = 0;  // yaw error below which the steering also pitches, degrees
  float steeringP = 0;               // proportional gain of the steering
  float steeringD = 0;               // derivative gain of the steering

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  // Locks onto target (nullptr: none, which fails the next lock test).
  void SetTarget(ITrackable* target);
  // The tracked target, or nullptr when none is set or it is gone.
  ITrackable* target() const;
  // The contact sweep over the path flown since the last frame.
  void CheckForCollision();
  // The lock test while locked.
  void UpdateLockState();

 private:
  platform::Routine DetonateMissile(float waitPeriod);
  ITrackable* target_ = nullptr;
  platform::Ref<platform::Component> targetComponent_;  // tells when target_ is gone
};

}  // namespace shift::game

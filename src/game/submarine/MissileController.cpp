/*
 * Flies the missile from two callbacks that share missileState and controlValues. FixedUpdate
 * computes the steering and applies torque and thrust; Update sweeps for hits, then tests the
 * lock. Either check can start DetonateMissile, which moves the state forward and so switches the
 * other methods off. Awake has to come first, as it supplies the rigid body, the exhaust module
 * and the start of the first sweep.
 */
#include "game/submarine/MissileController.h"

#include <glm/geometric.hpp>

#include "game/player/IDamageable.h"
#include "game/state/Tags.h"
#include "game/submarine/PIDController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::game {

using platform::Access;
using platform::Vec3;
namespace math = platform::math;

namespace {
constexpr float kAtOnce = 1e-4f;  // waits this short or shorter detonate without a countdown
}

SHIFT_REGISTER(MissileController) {
  r.field<&MissileController::body>("body");
  r.enumField<&MissileController::missileState>("missileState", {"Locked", "LostLock", "SelfDestructing", "Destroyed"},
                                               Access::ReadOnly);
  r.field<&MissileController::waitForTrailFade>("waitForTrailFade");
  r.field<&MissileController::exhaustParticleSystem>("exhaustParticleSystem");
  r.field<&MissileController::range>("range");
  r.field<&MissileController::maxLockAngle>("maxLockAngle");
  r.field<&MissileController::noLockLifetime>("noLockLifetime");
  r.field<&MissileController::thrust>("thrust");
  r.field<&MissileController::maxTurningTorques>("maxTurningTorques");
  r.field<&MissileController::controlValues>("controlValues", Access::ReadOnly);
  r.field<&MissileController::damageEnergy>("damageEnergy");
  r.field<&MissileController::hitEffect>("hitEffect");
  r.field<&MissileController::rBody>("rBody", Access::ReadOnly);
  r.field<&MissileController::previousPosition>("previousPosition", Access::ReadOnly);
  r.field<&MissileController::steeringAngleThreshold>("steeringAngleThreshold");
  r.field<&MissileController::steeringP>("steeringP");
  r.field<&MissileController::steeringD>("steeringD");
}

void MissileController::Awake() {
  rBody = getComponent<platform::Rigidbody>();
  // Seeds the sweep with the spawn point; otherwise the first ray would start at the world origin.
  previousPosition = transform().position();
  platform::SceneObject* player = object().scene().findWithTag(tags::Player);
  SetTarget(player ? findTrackable(*player) : nullptr);
  exhaustEmissionModule = platform::EmissionModule(*exhaustParticleSystem);
}

void MissileController::SetTarget(ITrackable* target) {
  missileState = MissileState::Locked;
  target_ = target;
  // target_ is a plain pointer and cannot tell when its object is gone, so a component reference
  // is kept beside it. A target that is not a Component leaves that reference empty, and target()
  // then reports none.
  targetComponent_ = dynamic_cast<platform::Component*>(target);
}

ITrackable* MissileController::target() const { return targetComponent_ ? target_ : nullptr; }

void MissileController::Update() {
  // The sweep needs the previous frame's position, so it runs before previousPosition is
  // overwritten at the end.
  CheckForCollision();
  if (missileState == MissileState::Destroyed) return;
  UpdateLockState();
  previousPosition = transform().position();
}

// Thrust and the stored torque go on during the countdown, but DetonateMissile has zeroed
// controlValues by then, so no new steering is added.
void MissileController::FixedUpdate() {
  if (missileState == MissileState::Destroyed) return;
  if (missileState == MissileState::Locked && (steeringP != 0 || steeringD != 0))
    if (ITrackable* t = target())
      controlValues = PIDController::GetTorque(transform(), *rBody, t->GetTransform().position(),
                                               steeringAngleThreshold, steeringP, steeringD, maxTurningTorques);
  // As an angular acceleration, so the steering gains mean the same for any missile's shape and mass.
  rBody->addRelativeTorque(controlValues, platform::ForceMode::Acceleration);
  rBody->addForce(transform().forward() * thrust);
}

void MissileController::CheckForCollision() {
  if (missileState == MissileState::Destroyed) return;
  const Vec3 position = transform().position();
  platform::RaycastHit hit;
  // The ray is as long as the distance covered since the last frame, so a missile that moved 6
  // units tests 6 units along its nose and not just its end point.
  if (!platform::Physics::raycast(previousPosition, transform().forward(), glm::distance(previousPosition, position), hit))
    return;
  // The damage component is looked up from the root of the hit hierarchy, because the collider
  // struck may belong to a child. The missile detonates even when there is none.
  if (IDamageable* d = findDamageable(hit.object->transform().root().object()))
    d->DoDamage(damageEnergy, hit.point, hit.normal, true);
  StartCoroutine(DetonateMissile(0));
}

void MissileController::UpdateLockState() {
  // Once a countdown has set SelfDestructing this returns early, so a lost lock does not start
  // another countdown every frame.
  if (missileState != MissileState::Locked) return;
  ITrackable* t = target();
  if (!t || !t->GetGameObject().activeSelf()) {
    StartCoroutine(DetonateMissile(noLockLifetime));
    return;
  }
  const Vec3 targetPosition = t->GetTransform().position();
  // In the missile's own axes the nose is +z, so a target at local (10, 0, 10) is 45 degrees off
  // and breaks a maxLockAngle of 30.
  const Vec3 p = transform().inverseTransformPoint(targetPosition);
  if (math::angle(Vec3(0, 0, 1), p) > maxLockAngle || glm::distance(transform().position(), targetPosition) > range)
    StartCoroutine(DetonateMissile(noLockLifetime));
}

platform::Routine MissileController::DetonateMissile(float waitPeriod) {
  controlValues = Vec3(0);
  if (waitPeriod > kAtOnce) {
    missileState = MissileState::SelfDestructing;
    co_await platform::WaitForSeconds{waitPeriod};
    // A hit during the countdown may already have detonated the missile through a second routine;
    // without this test the effect would be created twice.
    if (missileState == MissileState::Destroyed) co_return;
  }
  missileState = MissileState::Destroyed;
  controlValues = Vec3(0);
  rBody->setVelocity(Vec3(0));
  rBody->setAngularVelocity(Vec3(0));
  body->setActive(false);
  // Only new exhaust stops here. The object stays active for waitForTrailFade seconds so that the
  // particles already emitted can fade.
  exhaustEmissionModule.setRateOverTime(0);
  object().scene().instantiate(hitEffect, transform().position(), transform().rotation());
  co_await platform::WaitForSeconds{waitForTrailFade};
  object().setActive(false);
}

}  // namespace shift::game

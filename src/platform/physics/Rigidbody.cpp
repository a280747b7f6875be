/*
 * Wraps a Bullet body as a component: it checks its own data, forwards forces and velocities, and
 * translates between Bullet's pose and the object's. PhysicsWorld takes it in through OnEnable and
 * lets it go in OnDisable or the destructor; body_ is null while there is no simulated body, so
 * the methods test it before use. Velocity and force writes skip kinematic bodies and non-finite
 * vectors, then wake the body. movePosition and moveRotation only store a target.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <cmath>

#include "platform/physics/BulletGlue.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(Rigidbody) {
  r.field<&Rigidbody::mass>("mass");
  r.field<&Rigidbody::drag>("drag");
  r.field<&Rigidbody::angularDrag>("angularDrag");
  r.field<&Rigidbody::useGravity>("useGravity");
  r.field<&Rigidbody::isKinematic>("isKinematic");
  r.field<&Rigidbody::constraints>("constraints");
  r.enumField<&Rigidbody::collisionDetection>("collisionDetection", {"Discrete", "Continuous"});
  r.field<&Rigidbody::centerOfMass>("centerOfMass");
  r.method<&Rigidbody::setKinematic>("setKinematic");
  r.method<&Rigidbody::sleep>("sleep");
  r.method<&Rigidbody::wakeUp>("wakeUp");
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (world_) world_->removeBody(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::of(object().scene())) w->addBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->removeBody(*this);
}

// Returns the first problem found. isfinite comes first because a NaN compares false with
// everything and would pass the range checks.
std::string Rigidbody::problem() const {
  if (!std::isfinite(mass) || mass <= 0) return fmt::format("mass {} must be positive", mass);
  if (!std::isfinite(drag) || drag < 0) return fmt::format("drag {} must not be negative", drag);
  if (!std::isfinite(angularDrag) || angularDrag < 0)
    return fmt::format("angularDrag {} must not be negative", angularDrag);
  if (!std::isfinite(centerOfMass.x) || !std::isfinite(centerOfMass.y) || !std::isfinite(centerOfMass.z))
    return "centerOfMass is not a finite vector";
  return {};
}

Vec3 Rigidbody::velocity() const { return body_ ? toVec(body_->getLinearVelocity()) : Vec3(0); }

void Rigidbody::setVelocity(const Vec3& v) {
  // One sum tests all three components, since a NaN or infinity in any of them makes the sum
  // non-finite.
  if (!body_ || isKinematic || !std::isfinite(v.x + v.y + v.z)) return;
  body_->setLinearVelocity(toBt(v));
  body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? toVec(body_->getAngularVelocity()) : Vec3(0); }

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (!body_ || isKinematic || !std::isfinite(w.x + w.y + w.z)) return;
  body_->setAngularVelocity(toBt(w));
  body_->activate(true);
}

Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
  if (!body_) return Vec3(0);
  // Adds the spin's share, angular velocity cross offset, to the linear velocity. Despite Bullet's
  // name the offset is in world axes, measured from the centre of mass.
  return toVec(body_->getVelocityInLocalPoint(toBt(worldPoint) - body_->getCenterOfMassPosition()));
}

void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
  if (!body_ || isKinematic || !std::isfinite(f.x + f.y + f.z)) return;
  btVector3 v = toBt(f);
  // The two modes that ignore mass multiply by it to cancel Bullet's division: mass 2 and an
  // acceleration of 3 apply 6 N. Impulses change the velocity at once, while forces are gathered
  // until the step.
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(v); break;
    case ForceMode::Acceleration: body_->applyCentralForce(v * mass); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(v * mass); break;
  }
  body_->activate(true);
}

void Rigidbody::addRelativeForce(const Vec3& f, ForceMode mode) { addForce(rotation() * f, mode); }

void Rigidbody::addForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
  if (!body_ || isKinematic || !std::isfinite(f.x + f.y + f.z)) return;
  btVector3 rel = toBt(worldPoint) - body_->getCenterOfMassPosition();
  btVector3 v = toBt(f);
  switch (mode) {
    case ForceMode::Force: body_->applyForce(v, rel); break;
    case ForceMode::Acceleration: body_->applyForce(v * mass, rel); break;
    case ForceMode::Impulse: body_->applyImpulse(v, rel); break;
    case ForceMode::VelocityChange: body_->applyImpulse(v * mass, rel); break;
  }
  body_->activate(true);
}

void Rigidbody::addTorque(const Vec3& t, ForceMode mode) {
  if (!body_ || isKinematic || !std::isfinite(t.x + t.y + t.z)) return;
  btVector3 v = toBt(t);
  // Acceleration-like modes scale by the inertia, so the result does not depend on it.
  btMatrix3x3 inertia = body_->getInvInertiaTensorWorld();
  btScalar det = inertia.determinant();
  // Inverting the world inverse inertia gives the inertia: 0.25 about an axis becomes 4, so an
  // acceleration of 2 needs a torque of 8. A near-zero determinant is not inverted, and v then
  // passes unscaled.
  btVector3 scaled = std::fabs(det) > 1e-12f ? inertia.inverse() * v : v;
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(v); break;
    case ForceMode::Acceleration: body_->applyTorque(scaled); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(v); break;
    case ForceMode::VelocityChange: body_->applyTorqueImpulse(scaled); break;
  }
  body_->activate(true);
}

void Rigidbody::addRelativeTorque(const Vec3& t, ForceMode mode) { addTorque(rotation() * t, mode); }

Vec3 Rigidbody::position() const {
  if (!body_) return transform().position();
  const btTransform& t = body_->getWorldTransform();
  // Bullet's origin is the centre of mass, so the offset is undone: with appliedCom_ (0,-0.5,0)
  // and an unturned body at y 1 the object is at y 1.5. centerOfMass itself may hold a change
  // Bullet has not received yet.
  return toVec(t * toBt(-appliedCom_));
}

Quat Rigidbody::rotation() const {
  if (!body_) return transform().rotation();
  return toQuat(body_->getWorldTransform().getRotation());
}

void Rigidbody::movePosition(const Vec3& p) {
  if (!std::isfinite(p.x + p.y + p.z)) return;
  // The first call of a pair fills in the other half with the current pose, so moving alone does
  // not turn the body, and a pending rotation is kept.
  if (!hasMoveTarget_) moveRot_ = rotation();
  hasMoveTarget_ = true;
  movePos_ = p;
}

void Rigidbody::moveRotation(const Quat& q) {
  if (!std::isfinite(q.x + q.y + q.z + q.w) || glm::length(q) < 1e-6f) return;
  if (!hasMoveTarget_) movePos_ = position();
  hasMoveTarget_ = true;
  moveRot_ = glm::normalize(q);
}

void Rigidbody::setKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (world_) world_->rebuildBody(*this);
}

void Rigidbody::setCollisionDetection(CollisionDetection mode) {
  collisionDetection = mode;
  if (world_) world_->rebuildBody(*this);
}

void Rigidbody::sleep() {
  if (!body_ || isKinematic) return;
  // Velocities are cleared first, or the body would resume its old motion on waking.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
  if (body_) body_->activate(true);
}

bool Rigidbody::isSleeping() const { return !body_ || !body_->isActive(); }

}  // namespace shift::platform

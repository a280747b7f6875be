/*
 * Joins the scene's PhysicsWorld when enabled and leaves it when disabled or destroyed.
 */
#include "platform/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(CharacterJoint) {
  r.field<&CharacterJoint::connectedBody>("connectedBody");
  r.field<&CharacterJoint::anchor>("anchor");
  r.field<&CharacterJoint::swingLimit>("swingLimit");
  r.field<&CharacterJoint::twistLimit>("twistLimit");
}

// Defined here because the unique_ptr member needs btTypedConstraint complete, which the header
// only declares.
CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
  // Covers destruction while still registered, so the world keeps no pointer to a dead joint.
  if (world_) world_->removeJoint(*this);
}

void CharacterJoint::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::of(object().scene())) w->addJoint(*this);
}

void CharacterJoint::OnDisable() {
  if (world_) world_->removeJoint(*this);
}

}  // namespace shift::platform

#pragma once
// CharacterJoint: a ball-and-socket joint with a cone limit, the joint of a ragdoll's limbs.
// It ties the Rigidbody on its own object to connectedBody at `anchor` (a point in its own
// object's space) and lets the limb swing up to swingLimit degrees away from the pose the two
// were in when the joint formed, and twist about its own x axis up to twistLimit degrees. The
// two bodies it ties do not collide with each other.
//
// The joint forms at the next physics step once both bodies are in the world, and breaks as
// soon as either leaves it (disabled, deactivated, destroyed); a ragdoll switched off and on
// again forms its joints again from the pose it is then in.
#include <memory>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

class btTypedConstraint;

namespace shift::platform {

class PhysicsWorld;
class Rigidbody;

class CharacterJoint : public Component {
  SHIFT_CLASS(CharacterJoint, Component)

 public:
  CharacterJoint();
  ~CharacterJoint() override;

  Ref<Rigidbody> connectedBody;  // the body this one hangs from
  Vec3 anchor{0};                // the joint's point in this object's space
  float swingLimit = 45;         // degrees either way
  float twistLimit = 20;         // degrees either way

  // True while the joint holds the two bodies together.
  bool formed() const { return constraint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  std::unique_ptr<btTypedConstraint> constraint_;
  Rigidbody* formedWith_[2] = {nullptr, nullptr};
  PhysicsWorld* world_ = nullptr;
};

}  // namespace shift::platform

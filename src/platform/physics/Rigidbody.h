#pragma once
// Rigidbody: makes its object (and the colliders on it and its children) a simulated body.
//
// Dynamic bodies are moved by the simulation, which writes their pose back to the
// Transform after every step; kinematic ones follow their Transform (or movePosition /
// moveRotation) and push dynamic bodies out of the way. Setting the Transform of a
// dynamic body teleports it. Fields changed at run time are applied at the next step;
// the setters apply them at once. While the body is not in the world (disabled, or
// refused for bad data) the operations below do nothing and the readers return zero.
//
// Bad data (a zero, negative or non-finite mass) is reported once as
// "Rigidbody on <object path>: <problem>" and the body stays out of the world.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Object.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;
class btCollisionObject;

namespace shift::platform {

class PhysicsWorld;
class Collider;
class Rigidbody;
Collider* colliderOf(const btCollisionObject* object, int childIndex);
Rigidbody* rigidbodyOf(const btCollisionObject* object);

// How addForce and its kin change the body's motion.
enum class ForceMode {
  Force,           // newtons, spread over the step
  Acceleration,    // m/s^2 whatever the mass, spread over the step
  Impulse,         // N*s, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

// Axes a body may not move or turn about (world axes), as bit flags.
enum RigidbodyConstraints : int {
  FreezeNone = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

// Discrete is cheap; Continuous sweeps the body each step so fast bodies cannot pass thin walls.
enum class CollisionDetection { Discrete, Continuous };

class Rigidbody : public Component {
  SHIFT_CLASS(Rigidbody, Component)

 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1;             // kg, > 0
  float drag = 0;             // linear damping, 1/s
  float angularDrag = 0.05f;  // angular damping, 1/s
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = FreezeNone;  // RigidbodyConstraints bits
  CollisionDetection collisionDetection = CollisionDetection::Discrete;
  Vec3 centerOfMass{0};       // local; lowering it steadies vehicles

  // Linear velocity in m/s, world axes.
  Vec3 velocity() const;
  // Sets the linear velocity (wakes the body); ignored for kinematic bodies.
  void setVelocity(const Vec3& v);
  // Angular velocity in radians/s, world axes.
  Vec3 angularVelocity() const;
  // Sets the angular velocity (wakes the body); ignored for kinematic bodies.
  void setAngularVelocity(const Vec3& w);
  // Velocity of a world point moving with the body.
  Vec3 pointVelocity(const Vec3& worldPoint) const;

  // Adds a force through the centre of mass, world axes.
  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // Adds a force in the body's local axes.
  void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // Adds a force at a world point (so also a torque).
  void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  // Adds a torque, world axes (N*m, or the mode's unit).
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Adds a torque in the body's local axes.
  void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // World position of the body's object as the simulation has it.
  Vec3 position() const;
  // World rotation of the body's object as the simulation has it.
  Quat rotation() const;
  // Moves the body to p in the coming step: kinematic bodies sweep there (pushing others),
  // dynamic ones are placed there keeping their velocity.
  void movePosition(const Vec3& p);
  // Turns the body to q in the coming step, like movePosition.
  void moveRotation(const Quat& q);
  // Switches between kinematic and dynamic at once, keeping the pose (velocities start at zero).
  void setKinematic(bool kinematic);
  // Switches continuous collision detection for this body on or off at once.
  void setCollisionDetection(CollisionDetection mode);

  // Puts the body to sleep until something touches or wakes it.
  void sleep();
  // Wakes the body.
  void wakeUp();
  // True while the body sleeps (a body out of the world counts as sleeping).
  bool isSleeping() const;
  // True while the body takes part in the simulation.
  bool inWorld() const { return world_ != nullptr; }
  // Colliders that make up the body's solid shape, in order of entering the world.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  // What is wrong with the body's data, or an empty string when it is usable.
  std::string problem() const;
  // The Bullet body, for the vehicles of this folder; nullptr while out of the world.
  btRigidBody* bulletBody() const { return body_.get(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend Collider* colliderOf(const btCollisionObject*, int);
  friend Rigidbody* rigidbodyOf(const btCollisionObject*);

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> placeholder_;  // shape of a body without colliders
  std::vector<Collider*> colliders_;               // solid colliders in the body's shape
  std::vector<Collider*> triggers_;                // trigger colliders riding on the body
  // Values last given to Bullet, compared each step to pick up field changes.
  float appliedMass_ = 0, appliedDrag_ = -1, appliedAngularDrag_ = -1;
  bool appliedGravity_ = true, appliedKinematic_ = false;
  int appliedConstraints_ = -1;
  CollisionDetection appliedDetection_ = CollisionDetection::Discrete;
  Vec3 appliedCom_{0};
  // Pose last written to (or read from) the Transform, to notice the game moving it.
  Vec3 lastPos_{0};
  Quat lastRot_{1, 0, 0, 0};
  bool hasMoveTarget_ = false;
  Vec3 movePos_{0};
  Quat moveRot_{1, 0, 0, 0};
  Vec3 preStepVelocity_{0};  // for collision-enter relative velocities
  uint32_t id_ = 0;
};

}  // namespace shift::platform

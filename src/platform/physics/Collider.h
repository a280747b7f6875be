#pragma once
// Collider: the base of every shape that takes part in contacts, triggers and ray casts.
//
// A collider on an object with a Rigidbody (on the object itself or on a parent) moves
// with that body; one without is static. A trigger reports overlaps (OnTriggerEnter /
// Stay / Exit) and stops nothing. Disabling a collider takes it out of the world (and
// reports the exits of its overlaps) without touching its body. Fields changed at run
// time are picked up at the next physics step, or at once by refresh(). Scale is read
// when the collider enters the world.
//
// Bad data (a zero or negative size, an empty mesh) is reported once as
// "<Class> on <object path>: <problem>" in the log and the collider stays out of the world.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Object.h"

class btCollisionShape;
class btCollisionObject;

namespace shift::platform {

class PhysicsWorld;
class Rigidbody;
class Collider;
Collider* colliderOf(const btCollisionObject* object, int childIndex);
Rigidbody* rigidbodyOf(const btCollisionObject* object);

class Collider : public Component {
  SHIFT_CLASS(Collider, Component)

 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;   // overlaps only, no contact response
  Vec3 center{0};           // offset of the shape in the object's local axes
  float friction = 0.6f;    // Coulomb friction of the surface
  float bounciness = 0.0f;  // restitution, 0..1

  // The rigid body this collider moves with, or nullptr when it is static (or not in the world).
  Rigidbody* attachedRigidbody() const { return attached_; }
  // The collider's own object's tag.
  const std::string& tag() const;
  // True when the collider's own object carries exactly this tag.
  bool compareTag(std::string_view tag) const;
  // True while the collider takes part in the simulation.
  bool inWorld() const { return world_ != nullptr; }
  // Applies changed fields now (size, center, trigger flag, scale); harmless when not in the world.
  void refresh();
  // What is wrong with this collider's data, or an empty string when it is usable.
  virtual std::string problem() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // A new Bullet shape at the given world scale; called only when problem() is empty.
  virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) = 0;
  // A summary of the shape fields, compared every step to notice run-time changes.
  virtual Vec4 shapeKey() const = 0;
  // True for colliders that are always static (triangle meshes) and never join a body.
  virtual bool staticOnly() const { return false; }
  // True for the character controller's capsule, which the game moves itself.
  virtual bool isCharacter() const { return false; }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  friend class CharacterController;
  friend Collider* colliderOf(const btCollisionObject*, int);
  friend Rigidbody* rigidbodyOf(const btCollisionObject*);

  PhysicsWorld* world_ = nullptr;
  Rigidbody* attached_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own Bullet object (static colliders, triggers)
  uint32_t id_ = 0;                            // stable, in order of entering the world
  int childIndex_ = -1;                        // index among the body's solid colliders
  bool appliedTrigger_ = false;
  Vec3 appliedCenter_{0};
  Vec4 appliedKey_{0};
  Vec3 scale_{1};
  Vec3 poseOffset_{0};  // shape origin relative to the body (or object), body axes
  Quat rotOffset_{1, 0, 0, 0};
  Vec3 lastPos_{0};     // world pose last given to Bullet (static colliders), to notice moves
  Quat lastRot_{1, 0, 0, 0};
};

}  // namespace shift::platform

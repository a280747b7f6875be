#pragma once
// What the contact callbacks receive. Pointers are valid for the length of the
// callback only (the objects live at least until the end of the frame).
#include <array>

#include "platform/core/Math.h"

namespace shift::platform {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;
class CharacterController;

// One point of a contact, seen from the receiver: normal points from the other
// collider toward the receiver's (the direction the receiver is pushed).
struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};
  float separation = 0;  // negative while penetrating
};

// A contact between the receiver and another collider (OnCollisionEnter/Stay/Exit).
struct Collision {
  static constexpr int kMaxContacts = 4;
  SceneObject* object = nullptr;     // the other rigid body's object, or the other collider's own
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other rigid body, or nullptr for a static collider
  Vec3 relativeVelocity{0};          // velocity of the other body minus the receiver's, before impact on enter
  Vec3 impulse{0};                   // total impulse the solver applied to the receiver in the step
  int contactCount = 0;              // 0 on exit
  std::array<ContactPoint, kMaxContacts> contacts{};
  // First contact point (zero when there is none, e.g. on exit).
  const Vec3& point() const { return contacts[0].point; }
  // First contact normal, pointing toward the receiver.
  const Vec3& normal() const { return contacts[0].normal; }
  // The other object's transform.
  Transform& transform() const;
};

// Which side of a character controller's capsule touched something during a move.
enum CollisionFlags : int { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

// A collider the character controller touched while moving (OnControllerColliderHit).
struct ControllerColliderHit {
  CharacterController* controller = nullptr;  // the controller that moved
  Collider* collider = nullptr;               // what it touched
  Rigidbody* rigidbody = nullptr;             // the touched collider's rigid body, or nullptr
  SceneObject* object = nullptr;              // the touched collider's own object
  Vec3 point{0};                              // contact point, world space
  Vec3 normal{0};                             // surface normal at the point, toward the controller
  Vec3 moveDirection{0};                      // unit direction of the move segment that touched
  float moveLength = 0;                       // length of the move segment that touched
  // The touched collider's transform.
  Transform& transform() const;
};

}  // namespace shift::platform

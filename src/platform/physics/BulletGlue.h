#pragma once
// Internal to physics/: conversions between our math types and Bullet's, and the
// tags every Bullet collision object carries so contacts, rays and the broadphase
// filter can find the component behind it. Not for behaviours.
#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"

namespace shift::platform {

class Collider;
class Rigidbody;

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }

// What a Bullet collision object stands for, kept in its user index (bits) and
// user index 2 (layer). The user pointer is the Collider (for collider objects) or
// the Rigidbody (for a rigid body's own object).
namespace proxy {
inline constexpr int kBody = 1;       // a Rigidbody's btRigidBody (user pointer: Rigidbody*)
inline constexpr int kStatic = 2;     // never moves by simulation (a collider without a body)
inline constexpr int kTrigger = 4;    // reports overlaps, no contact response
inline constexpr int kDynamic = 8;    // simulated body (or a trigger riding on one)
inline constexpr int kKinematic = 16; // moved by the game (kinematic body, character, triggers on them)
inline constexpr int kNoCollide = 32; // a body without colliders: takes part in nothing
}  // namespace proxy

// The Collider behind a Bullet object and a child/part index from a contact or ray
// (the compound child for bodies with several colliders), or nullptr.
Collider* colliderOf(const btCollisionObject* object, int childIndex);
// The Rigidbody a Bullet object belongs to (its own or the one a trigger rides on), or nullptr.
Rigidbody* rigidbodyOf(const btCollisionObject* object);

}  // namespace shift::platform

#pragma once
// Internal to physics/: the ray query behind Physics::raycast, raycastAll and the wheels.
// Boxes and spheres (the city's buildings, streets and most props) are tested exactly in
// closed form; other shapes go through Bullet's own ray test. The broadphase walk is cut
// short at the nearest hit so far.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace shift::platform {

class Collider;
class Rigidbody;

struct RayFilter {
  uint32_t layerMask = 0xffffffffu;  // layers of the colliders that may be hit
  bool hitTriggers = false;
  const Rigidbody* ignoreBody = nullptr;  // a body whose colliders the ray passes through
};

struct RayHit {
  float fraction = 1;                    // along from -> to
  btVector3 normal{0, 0, 0};             // world, unit
  const btCollisionObject* object = nullptr;
  Collider* collider = nullptr;
};

// Nearest hit between from and to; false when there is none.
bool castNearest(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RayFilter& filter,
                 RayHit& out);
// Every hit (one per collider) between from and to, appended to out in no particular order.
void castAll(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RayFilter& filter,
             std::vector<RayHit>& out);

}  // namespace shift::platform

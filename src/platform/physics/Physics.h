#pragma once
// The game-facing physics queries and settings: ray casts into the active scene's
// world, the 32-layer collision matrix and gravity.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace shift::platform {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;
class PhysicsWorld;

// Every layer, the default mask of the queries.
inline constexpr uint32_t kAllLayers = 0xffffffffu;
// The mask of one layer (0..31); other values give 0.
constexpr uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

// The nearest (or one of all) hits of a ray.
struct RaycastHit {
  Vec3 point{0};                  // world hit point
  Vec3 normal{0};                 // surface normal at the point
  float distance = 0;             // from the ray's origin
  Collider* collider = nullptr;   // the collider hit
  Rigidbody* rigidbody = nullptr; // its rigid body, or nullptr
  SceneObject* object = nullptr;  // the hit transform's object: the rigid body's, or the collider's own
  // The hit transform (the object's).
  Transform& transform() const;
};

class Physics {
 public:
  // Nearest hit of a ray from origin along direction within maxDistance on the layers of
  // layerMask; triggers only when hitTriggers. Returns false (outHit untouched) when nothing is
  // hit, when there is no active scene world, or for a zero direction or a non-positive distance.
  static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& outHit,
                      uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  // True when the ray hits anything (same rules as raycast).
  static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = 1e6f,
                      uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  // Every hit of the ray, nearest first, into outHits (cleared first); returns their number.
  static int raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                        std::vector<RaycastHit>& outHits, uint32_t layerMask = kAllLayers,
                        bool hitTriggers = false);

  // Turns contacts (and trigger reports) between two layers off or back on, from the next
  // physics step. Layers outside 0..31 are ignored.
  static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  // True when contacts between the two layers are off.
  static bool getIgnoreLayerCollision(int layerA, int layerB);
  // Mask of the layers that collide with this one (all for a layer outside 0..31).
  static uint32_t collisionMask(int layer);
  // Restores the matrix where every layer collides with every other.
  static void resetLayerCollisions();
  // Counts changes of the matrix (worlds re-sort their pairs when it moves).
  static uint32_t layerMatrixVersion();

  // Gravity of every world (default (0, -9.81, 0)); worlds take a change at their next step.
  static Vec3 gravity();
  static void setGravity(const Vec3& g);

  // The active scene's world, or nullptr when there is no engine or scene.
  static PhysicsWorld* activeWorld();
};

}  // namespace shift::platform

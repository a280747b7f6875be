#include "platform/kit/WallClip.h"

#include <glm/geometric.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Object.h"

namespace shift::platform {

namespace {

// The distance along one segment to its first wall, or `length` when it is clear.
float firstWall(const Vec3& from, const Vec3& dir, float length, uint32_t mask, const Transform* ignore,
                bool staticOnly, std::vector<RaycastHit>& scratch) {
  Physics::raycastAll(from, dir, length, scratch, mask, false);
  for (const RaycastHit& hit : scratch) {
    // The followed body and its parts stand at the pivot: they are never walls.
    if (ignore && hit.collider && hit.collider->transform().isChildOf(*ignore)) continue;
    if (ignore && hit.object && hit.object->transform().isChildOf(*ignore)) continue;
    if (staticOnly && hit.rigidbody && !hit.rigidbody->isKinematic) continue;
    return hit.distance;
  }
  return length;
}

}  // namespace

Vec3 clipCameraToWalls(const Vec3& pivot, const Vec3& place, uint32_t mask, float offset,
                       const Transform* ignore, std::vector<RaycastHit>& scratch, float radius, bool staticOnly) {
  const Vec3 span = place - pivot;
  const float length = glm::length(span);
  if (length < 1e-4f) return place;
  const Vec3 dir = span / length;
  float clear = firstWall(pivot, dir, length, mask, ignore, staticOnly, scratch);
  if (radius > 0) {
    // Beside the segment: its own right and up (a straight up or down view takes world x for right).
    Vec3 right = glm::cross(Vec3(0, 1, 0), dir);
    right = glm::length(right) > 1e-4f ? glm::normalize(right) : Vec3(1, 0, 0);
    const Vec3 up = glm::cross(dir, right);
    for (const Vec3& side : {right, -right, up, -up})
      clear = std::min(clear, firstWall(pivot + side * radius, dir, length, mask, ignore, staticOnly, scratch));
  }
  if (clear >= length) return place;
  return pivot + dir * std::max(clear - offset, 0.0f);
}

}  // namespace shift::platform

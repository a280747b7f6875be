#include "platform/kit/WallClip.h"

#include <glm/geometric.hpp>

#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"

namespace shift::platform {

Vec3 clipCameraToWalls(const Vec3& pivot, const Vec3& place, uint32_t mask, float offset,
                       const Transform* ignore, std::vector<RaycastHit>& scratch) {
  const Vec3 span = place - pivot;
  const float length = glm::length(span);
  if (length < 1e-4f) return place;
  const Vec3 dir = span / length;
  Physics::raycastAll(pivot, dir, length, scratch, mask, false);
  for (const RaycastHit& hit : scratch) {
    // The followed body and its parts stand at the pivot: they are never walls.
    if (ignore && hit.collider && hit.collider->transform().isChildOf(*ignore)) continue;
    if (ignore && hit.object && hit.object->transform().isChildOf(*ignore)) continue;
    const float d = std::max(hit.distance - offset, 0.0f);
    return pivot + dir * d;
  }
  return place;
}

}  // namespace shift::platform

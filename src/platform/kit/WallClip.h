#pragma once
// The wall test the kit's cameras share: the nearest solid hit between a pivot and a
// camera place that does not belong to the followed object's own hierarchy.
#include <vector>

#include "platform/physics/Physics.h"

namespace shift::platform {

class Transform;

// The camera place pulled `offset` in front of the first wall on the segment pivot -> place
// (walls on `mask`; hits on `ignore`'s hierarchy skipped); `place` itself when nothing is
// in the way. `scratch` is reused between calls. Never comes closer to the pivot than 0.
Vec3 clipCameraToWalls(const Vec3& pivot, const Vec3& place, uint32_t mask, float offset,
                       const Transform* ignore, std::vector<RaycastHit>& scratch);

}  // namespace shift::platform

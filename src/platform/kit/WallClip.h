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
//
// With a `radius` the test is thick: four more segments run beside the first, `radius` away
// above, below and to either side, and the nearest wall on any of them counts, so a camera
// passing a corner or sliding along a wall keeps its view out of it (a ball swept from the
// pivot, as far as a few rays can tell). With `staticOnly` a hit on a moving rigid body (a car
// in traffic, a robot, a shot) is not a wall: only what stands still pulls the camera in.
Vec3 clipCameraToWalls(const Vec3& pivot, const Vec3& place, uint32_t mask, float offset,
                       const Transform* ignore, std::vector<RaycastHit>& scratch, float radius = 0,
                       bool staticOnly = false);

}  // namespace shift::platform

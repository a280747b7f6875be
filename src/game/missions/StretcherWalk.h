#pragma once
// The walk both stretcher crews share (StretcherManager to the vehicle, StretcherManager1 to
// the hospital): every frame the crew turns to face its target point and steps straight at it at
// a fixed pace. The move goes through the transform, so it ignores colliders, and it rises or
// falls with the target.
#include "platform/scene/Object.h"

namespace shift::game::stretcher_walk {

inline constexpr float kSpeed = 2;  // units per second

// One frame of the walk of `crew` toward `target` (scaled frame time).
void step(platform::Transform& crew, const platform::SceneObject& target);

}  // namespace shift::game::stretcher_walk

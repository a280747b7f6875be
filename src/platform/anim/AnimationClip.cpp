/*
 * Maps playback time into a clip and reports curves that move or turn its root.
 */
#include "platform/anim/AnimationClip.h"

#include "platform/core/Math.h"

namespace shift::platform {

float AnimationClip::localTime(float t) const {
  if (length <= 0) return 0;
  // With length 2, t = 5 gives 1 here and 2 when clamped.
  if (loop) return math::repeat(t, length);
  return math::clamp(t, 0.0f, length);
}

bool AnimationClip::hasRootCurves() const {
  for (const TransformCurve& c : transformCurves)
    if (c.path.empty() && c.channel != TransformChannel::Scale) return true;
  return false;
}

}  // namespace shift::platform

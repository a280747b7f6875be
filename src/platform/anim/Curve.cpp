/*
 * Samples a keyframed curve by finding the two keys around a time and interpolating linearly
 * between them.
 */
#include "platform/anim/Curve.h"

#include <algorithm>

namespace shift::platform {

float Curve::evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The early returns leave t strictly between the end keys, so both neighbours exist.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                             [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  return a.value + (b.value - a.value) * ((t - a.time) / span);
}

}  // namespace shift::platform

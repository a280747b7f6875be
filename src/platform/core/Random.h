#pragma once
// The one seeded random generator of the game. The same seed gives the same
// sequence on every machine: the ranges are mapped by hand, not by the
// standard distributions, whose results differ between libraries.
#include <cstdint>

#include "platform/core/Math.h"

namespace shift::platform {

class Random {
 public:
  // Restarts the sequence from seed.
  static void seed(uint64_t seed);
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  static float range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  static float value();
  // Uniform point inside the unit circle.
  static Vec2 insideUnitCircle();
  // Uniform point inside the unit sphere.
  static Vec3 insideUnitSphere();
  // Next raw 64-bit value.
  static uint64_t next();
};

}  // namespace shift::platform

#pragma once
// A keyframed float curve: keys sorted by time, linear between keys, held flat
// before the first and after the last key.
#include <vector>

namespace shift::platform {

struct Keyframe {
  float time = 0;
  float value = 0;
};

class Curve {
 public:
  Curve() = default;
  // Keys must be sorted by time (the clip parser checks it); an empty curve evaluates to 0.
  explicit Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}
  // Value at time t; flat outside the keys; 0 for an empty curve.
  float evaluate(float t) const;
  // True when the curve has no keys (the channel is not animated).
  bool empty() const { return keys_.empty(); }
  // Time of the last key (0 when empty).
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  const std::vector<Keyframe>& keys() const { return keys_; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace shift::platform

#pragma once
// Clip data: keyframed transform curves of named child objects, generic
// property curves that write a registered float or colour/vector component of
// any component class, and events that call a method by name at a clip time.
#include <string>
#include <vector>

#include "platform/anim/Curve.h"
#include "platform/typeinfo/Value.h"

namespace shift::platform {

struct FieldInfo;
class ClassInfo;

// Which transform value a curve drives (rotation as local Euler angles in degrees).
enum class TransformChannel { Position, Rotation, Scale };

// x, y and z curves of one transform channel of the object at `path` ("" is the animated object
// itself). An empty axis curve leaves that axis as it is.
struct TransformCurve {
  std::string path;
  TransformChannel channel = TransformChannel::Position;
  Curve x, y, z;
};

// A curve writing one registered field, e.g. "Image.color.a": class "Image", field "color",
// component 3. component is -1 for a plain float field, 0..3 for x/y/z/w or r/g/b/a.
struct PropertyCurve {
  std::string path;
  std::string className;
  std::string fieldName;
  int component = -1;
  const ClassInfo* cls = nullptr;      // resolved when the clip is parsed
  const FieldInfo* field = nullptr;
  Curve curve;
};

// A method called by name (as a message to the animated object) when playback passes `time`.
struct AnimationEvent {
  float time = 0;
  std::string function;
  Arg arg;
};

class AnimationClip {
 public:
  std::string name;
  float length = 1;        // seconds; at least the last key or event
  bool loop = false;       // wraps when true, holds the last pose when false
  std::vector<TransformCurve> transformCurves;
  std::vector<PropertyCurve> propertyCurves;
  std::vector<AnimationEvent> events;  // sorted by time

  // Clip-local time of an unwrapped playback time t: wrapped when looping, clamped otherwise.
  float localTime(float t) const;
  // Calls fire(event) for every event passed while unwrapped time goes from `from` to `to`
  // (to >= from): an event at e fires for each pass through [from, to); at most kMaxPasses loops
  // are visited per call so a huge step on a tiny clip cannot stall the frame. A non-looping clip
  // also fires events at its end when `to` reaches it. Going backwards fires nothing.
  template <typename F>
  void forEachEventPassed(float from, float to, F&& fire) const;
  // True when the root object ("" path) has a position or rotation curve (root motion source).
  bool hasRootCurves() const;

  static constexpr int kMaxPasses = 16;
};

template <typename F>
void AnimationClip::forEachEventPassed(float from, float to, F&& fire) const {
  if (events.empty() || !(to > from)) return;
  if (!loop || length <= 0) {
    const bool reachedEnd = to >= length && from < length;
    for (const AnimationEvent& e : events)
      if (e.time >= from && (e.time < to || (reachedEnd && e.time <= length))) fire(e);
    return;
  }
  const float firstLoop = from >= 0 ? static_cast<float>(static_cast<long>(from / length)) : 0.0f;
  for (int k = 0; k < kMaxPasses; ++k) {
    const float base = (firstLoop + static_cast<float>(k)) * length;
    if (base >= to) break;
    for (const AnimationEvent& e : events) {
      const float t = base + e.time;
      if (t >= from && t < to) fire(e);
    }
  }
}

}  // namespace shift::platform

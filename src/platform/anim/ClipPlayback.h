#pragma once
// Shared by Animator and Animation: a clip's curves bound to the objects of one
// animated hierarchy, the weighted mix of several clips into one pose, root
// motion extraction and event firing. Allocation-free per frame once bound.
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Object.h"

namespace shift::platform {

// One clip's curve targets under a root object, resolved once.
struct ClipBinding {
  const AnimationClip* clip = nullptr;
  std::vector<Ref<SceneObject>> transforms;  // one per transform curve (unset when missing)
  std::vector<Ref<Component>> components;    // one per property curve (unset when missing)
};

// Resolves clip's curve paths under root; logs one line per missing target, naming owner.
void bindClip(ClipBinding& out, const AnimationClip& clip, SceneObject& root, const Component& owner);

// Accumulates weighted samples of several clips per channel, then writes them.
class PoseMixer {
 public:
  // Starts a new pose (keeps capacity).
  void begin() { channels_.clear(); }
  // Adds clip samples at clip-local time with weight (> 0); root-object position and rotation
  // curves are left out when skipRoot (they become root motion instead).
  void add(const ClipBinding& binding, float localTime, float weight, bool skipRoot);
  // Writes the mixed values to the transforms and fields.
  void apply();

 private:
  enum class Kind { Position, Rotation, Scale, Property };
  struct Channel {
    const void* target;
    Kind kind;
    const FieldInfo* field;
    int component;
    Vec3 value;
    Quat rotation;
    float weight;
  };
  Channel& channel(const void* target, Kind kind, const FieldInfo* field, int component, bool& fresh);
  std::vector<Channel> channels_;
};

// Root displacement (in the root's own frame) and yaw of clips between two playback times.
struct RootMotion {
  Vec3 localDelta{0};
  float yawDelta = 0;
  bool any = false;
  // Adds weight x the root curves' change from unwrapped time `from` to `to`, counting loop wraps.
  void add(const AnimationClip& clip, float from, float to, float weight);
};

// Sends every event passed from `from` to `to` to the object as a message; an event nobody
// receives is logged once per call with the owner's path.
void fireClipEvents(const AnimationClip& clip, float from, float to, Component& owner);

}  // namespace shift::platform

#pragma once
// What an Animator with root motion moves. A component on the animated object that
// implements this (the character controller does) receives each frame's motion and
// decides how to apply it (collide, slide, stay grounded). Without one, the Animator
// moves the object's transform directly.
#include "platform/core/Math.h"

namespace shift::platform {

class RootMotionReceiver {
 public:
  virtual ~RootMotionReceiver() = default;
  // Called once per animated frame with the world-space displacement and the rotation (about the
  // object's own up, applied after its current rotation) that the playing clips produced this frame.
  virtual void applyRootMotion(const Vec3& worldDelta, const Quat& deltaRotation) = 0;
};

}  // namespace shift::platform

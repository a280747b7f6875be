#pragma once
// The per-scene system that evaluates every enabled Animator and Animation once
// per frame, in SceneSystem::animate (after Update, delayed calls and routines,
// before LateUpdate) with the scaled frame time.
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/SceneSystem.h"

namespace shift::platform {

// A component the animation system advances each frame (Animator, Animation).
class AnimatedComponent : public Component {
 public:
  // Advances playback by dt scaled seconds and writes the pose; called by the system only.
  virtual void evaluate(float dt) = 0;

 protected:
  // Joins or leaves the scene's evaluation list; call from OnEnable / OnDisable / OnDestroy.
  void joinAnimation();
  void leaveAnimation();
};

class AnimationSystem : public SceneSystem {
 public:
  void animate(float dt) override;
  // Adds c once; removal is safe during evaluation (the slot is emptied and compacted later).
  void add(AnimatedComponent& c);
  void remove(AnimatedComponent& c);
  // Number of components evaluated each frame.
  size_t size() const;

 private:
  std::vector<AnimatedComponent*> items_;
  bool evaluating_ = false;
  bool holes_ = false;
};

}  // namespace shift::platform

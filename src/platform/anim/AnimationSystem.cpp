/*
 * Keeps a scene's list of animated components and evaluates the active, enabled ones each frame,
 * while letting components join or leave in the middle of a pass.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace shift::platform {
void AnimatedComponent::joinAnimation() {
  if (auto* s = object().scene().system<AnimationSystem>()) s->add(*this);
}

void AnimatedComponent::leaveAnimation() {
  if (auto* s = object().scene().system<AnimationSystem>()) s->remove(*this);
}

void AnimationSystem::add(AnimatedComponent& c) {
  if (std::find(items_.begin(), items_.end(), &c) == items_.end()) items_.push_back(&c);
}

// Erasing mid-pass would shift later items and make the walk miss one, so the slot is nulled and
// animate() compacts the list afterwards.
void AnimationSystem::remove(AnimatedComponent& c) {
  auto it = std::find(items_.begin(), items_.end(), &c);
  if (it == items_.end()) return;
  if (evaluating_) {
    *it = nullptr;
    holes_ = true;
  } else {
    items_.erase(it);
  }
}

size_t AnimationSystem::size() const {
  return static_cast<size_t>(std::count_if(items_.begin(), items_.end(), [](auto* p) { return p != nullptr; }));
}

void AnimationSystem::animate(float dt) {
  evaluating_ = true;
  // Index loop: events may enable more animators while we walk.
  for (size_t i = 0; i < items_.size(); ++i) {
    // Copied out of the vector first, since add() during evaluate() may reallocate items_.
    AnimatedComponent* c = items_[i];
    if (c && c->isActiveAndEnabled()) Scene::guarded(*c, "Animate", [&] { c->evaluate(dt); });
  }
  evaluating_ = false;
  if (holes_) {
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
    holes_ = false;
  }
}

}  // namespace shift::platform

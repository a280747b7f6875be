#pragma once
// GlassBreaker: lets a moving body (a car) smash through the kit's glass panes. Every physics
// step it remembers the body's velocity; on hitting a pane it puts that pre-impact velocity
// back, scaled by the pane's slow-down coefficient, so the body carries on through instead of
// bouncing off, and breaks the pane when the impact's speed (or speed x the body's mass)
// reaches the pane's threshold.
//
// Its object carries the Rigidbody that does the moving; panes are BreakableGlass objects.
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class BreakableGlass;
class Rigidbody;
}  // namespace shift::platform

namespace shift::game {

class GlassBreaker : public platform::Behaviour {
  SHIFT_CLASS(GlassBreaker, platform::Behaviour)

 public:
  platform::Vec3 vel{0};                     // the body's velocity at the latest physics step
  platform::Ref<platform::BreakableGlass> g;  // the pane of the latest contact

  // Records the body's velocity.
  void FixedUpdate() override;
  // A pane hit: restores the scaled pre-impact velocity, then breaks the pane if the impact is enough.
  void OnCollisionEnter(const platform::Collision& collision) override;
};

}  // namespace shift::game

#include "game/player/GlassBreaker.h"

#include <glm/geometric.hpp>

#include "platform/kit/BreakableGlass.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(GlassBreaker) {
  r.field<&GlassBreaker::vel>("vel", Access::ReadOnly);
  r.field<&GlassBreaker::g>("g", Access::ReadOnly);
}

namespace {
// The body this breaker moves; a missing one is a missing reference like any other.
platform::Rigidbody& bodyOf(const platform::SceneObject& o) {
  return platform::Ref<platform::Rigidbody>(o.getComponent<platform::Rigidbody>()).get();
}
}  // namespace

void GlassBreaker::FixedUpdate() { vel = bodyOf(object()).velocity(); }

void GlassBreaker::OnCollisionEnter(const platform::Collision& collision) {
  const platform::SceneObject& other = platform::Ref<platform::SceneObject>(collision.object).get();
  platform::BreakableGlass* pane = other.getComponent<platform::BreakableGlass>();
  if (pane == nullptr) return;
  g = pane;
  platform::Rigidbody& body = bodyOf(object());
  // Every pane contact, broken or not: the body keeps going instead of bouncing back.
  body.setVelocity(vel * g->slowdownCoefficient);
  const float v = glm::length(collision.relativeVelocity);
  bool breaks = g->breakByVelocity && v >= g->breakVelocity;
  if (!breaks) breaks = g->breakByImpulse && v * body.mass >= g->breakImpulse;
  if (breaks) platform::Ref<platform::BreakableGlass>(other.getComponent<platform::BreakableGlass>())->Break();
}

}  // namespace shift::game

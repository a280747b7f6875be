/*
 * Takes damage off the hit points and, when they run out, raises the stored count before removing
 * the object and placing its effect.
 */
#include "game/submarine/TorpedoTarget.h"

#include "game/state/SavedKeys.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/store/Store.h"
#include "platform/scene/Scene.h"

namespace shift::game {

SHIFT_REGISTER(TorpedoTarget) {
  r.field<&TorpedoTarget::startingHpValue>("startingHpValue");
  r.field<&TorpedoTarget::hpValue>("hpValue");
  r.field<&TorpedoTarget::destroyedEffect>("destroyedEffect");
}

void TorpedoTarget::Start() { hpValue = startingHpValue; }

// Only the amount matters here; hit position, normal and leak flag are ignored.
void TorpedoTarget::DoDamage(float damageValue, platform::Vec3, platform::Vec3, bool) {
  if (object().isDestroyed()) return;  // already counted in this frame
  hpValue -= damageValue;
  if (hpValue > 0) return;
  platform::Store& store = platform::Engine::current().store();
  // A negative stored count is raised to 0 before adding, so -3 becomes 1 while 2 becomes 3.
  store.setInt(keys::enemydie, std::max(0, store.getInt(keys::enemydie)) + 1);
  platform::Scene& scene = object().scene();
  scene.destroy(object());
  if (destroyedEffect) scene.instantiate(destroyedEffect, transform().position(), transform().rotation());
}

platform::Rigidbody* TorpedoTarget::GetRigidBody() { return getComponent<platform::Rigidbody>(); }

}  // namespace shift::game

#include "game/player/TorpedoController.h"

#include "game/missions/carAi.h"
#include "game/player/CarScript.h"
#include "game/player/IDamageable.h"
#include "game/state/Tags.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::game {

using platform::Access;

namespace {

// The component of type T on o; a missing one is a missing reference like any other.
template <typename T>
T& need(const platform::SceneObject& o, const char* what) {
  T* c = o.getComponent<T>();
  if (!c) throw platform::MissingReference(o.path() + " has no " + what);
  return *c;
}

}  // namespace

SHIFT_REGISTER(TorpedoController) {
  r.field<&TorpedoController::previousPosition>("previousPosition", Access::ReadOnly);
  r.field<&TorpedoController::damageValue>("damageValue");
  r.field<&TorpedoController::explosionPrefab>("explosionPrefab");
  r.method<&TorpedoController::DoRaycast>("DoRaycast");
}

void TorpedoController::OnEnable() { previousPosition = transform().position(); }

void TorpedoController::Update() { DoRaycast(); }

void TorpedoController::DoRaycast() {
  const platform::Vec3 position = transform().position();
  const float travelled = glm::distance(previousPosition, position);
  platform::RaycastHit hit;
  // A zero distance (the first frame, or a projectile at rest) casts nothing.
  if (platform::Physics::raycast(previousPosition, transform().forward(), travelled, hit)) {
    onHit(*hit.object, hit.point, hit.normal);
  }
  previousPosition = position;
}

void TorpedoController::onHit(platform::SceneObject& hitObject, const platform::Vec3& point,
                              const platform::Vec3& normal) {
  if (hitObject.compareTag(tags::EnemyCars)) need<carAi>(hitObject, "carAi").ChangeHealth();
  if (hitObject.compareTag(tags::PlayerCar)) need<CarScript>(hitObject, "CarScript").ChangeHealth();
  if (IDamageable* target = findDamageable(hitObject.transform().root().object()))
    target->DoDamage(damageValue, point, normal, true);
  platform::Scene& scene = object().scene();
  scene.instantiate(explosionPrefab, point, platform::Quat(1, 0, 0, 0));
  scene.destroy(object());
}

}  // namespace shift::game

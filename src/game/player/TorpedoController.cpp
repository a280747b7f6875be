/*
 * Finds what a flying projectile strikes by casting a ray over the stretch covered since the last
 * frame, then deals the damage, spawns the explosion and destroys the projectile. OnEnable seeds
 * the start point, and Update runs DoRaycast, which hands a hit to onHit before moving
 * previousPosition on.
 */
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

}  // namespace

SHIFT_REGISTER(TorpedoController) {
  r.field<&TorpedoController::previousPosition>("previousPosition", Access::ReadOnly);
  r.field<&TorpedoController::damageValue>("damageValue");
  r.field<&TorpedoController::explosionPrefab>("explosionPrefab");
  r.field<&TorpedoController::shooter>("shooter");
  r.field<&TorpedoController::launchPosition>("launchPosition", Access::ReadOnly);
  r.method<&TorpedoController::DoRaycast>("DoRaycast");
}

void TorpedoController::OnEnable() {
  // Without this the first ray would be as long as the distance from the default origin.
  // launchPosition then stays put while previousPosition advances.
  previousPosition = transform().position();
  launchPosition = previousPosition;
}

void TorpedoController::Update() { DoRaycast(); }

void TorpedoController::DoRaycast() {
  const platform::Vec3 position = transform().position();
  // Only the length comes from the movement; the direction is forward, so the ray covers the flown
  // path only for a projectile that flies the way it faces.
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
  // The checks are independent: one hit can reach a tagged component and also an IDamageable on
  // the root.
  if (hitObject.compareTag(tags::EnemyCars)) (hitObject).require<carAi>().ChangeHealth();
  if (hitObject.compareTag(tags::PlayerCar)) {
    CarScript& car = hitObject.require<CarScript>();
    car.ChangeHealth();
    car.AttackedBy(shooter.getOrNull(), launchPosition);
  }
  if (IDamageable* target = findDamageable(hitObject.transform().root().object()))
    target->DoDamage(damageValue, point, normal, true);
  platform::Scene& scene = object().scene();
  // The identity rotation leaves the explosion unaligned with the surface.
  scene.instantiate(explosionPrefab, point, platform::Quat(1, 0, 0, 0));
  scene.destroy(object());
}

}  // namespace shift::game

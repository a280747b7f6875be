/*
 * Tests the stretch flown since the previous frame with a ray, rather than the shot's position
 * alone. OnEnable sets the two positions that Update and DoHitScan work from, and Awake finds the
 * line. Update scans first and draws the trail only if the shot is still active.
 */
#include "game/submarine/ShotController.h"

#include <glm/geometric.hpp>

#include "game/player/IDamageable.h"
#include "platform/effects/LineRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::game {

using platform::Access;
using platform::Vec3;

SHIFT_REGISTER(ShotController) {
  r.field<&ShotController::damageValue>("damageValue");
  r.field<&ShotController::hitEffectPrefab>("hitEffectPrefab");
  r.field<&ShotController::previousPosition>("previousPosition", Access::ReadOnly);
  r.field<&ShotController::startPosition>("startPosition", Access::ReadOnly);
  r.field<&ShotController::trailRenderer>("trailRenderer", Access::ReadOnly);
  r.field<&ShotController::trailLength>("trailLength");
  r.field<&ShotController::removeAfterHit>("removeAfterHit");
  r.method<&ShotController::DoHitScan>("DoHitScan");
}

void ShotController::Awake() { trailRenderer = getComponent<platform::LineRenderer>(); }

// Both points restart here, so a shot that is enabled again does not sweep or draw from its
// earlier place.
void ShotController::OnEnable() { previousPosition = startPosition = transform().position(); }

void ShotController::Update() {
  DoHitScan();
  if (!object().activeSelf()) return;  // it hit something: an inactive shot draws nothing
  const Vec3 position = transform().position();
  // With a trailLength of 10, a shot 4 units from its start draws back to the start; one 25 units
  // out draws 10 units back along its forward.
  const Vec3 tail = glm::distance(position, startPosition) < trailLength
                        ? startPosition
                        : position - transform().forward() * trailLength;
  platform::LineRenderer& line = *trailRenderer;
  line.setPositionCount(2);
  line.setPosition(0, position);
  line.setPosition(1, tail);
}

void ShotController::DoHitScan() {
  const Vec3 position = transform().position();
  const float d = glm::distance(previousPosition, position);
  platform::RaycastHit hit;
  if (platform::Physics::raycast(previousPosition, transform().forward(), d, hit) && hit.distance < d) {
    // The damageable is looked up from the root of the hit hierarchy; without one, the hit still
    // leaves the effect and ends the shot.
    if (IDamageable* target = findDamageable(hit.object->transform().root().object()))
      target->DoDamage(damageValue, hit.point, hit.normal, true);
    object().scene().instantiate(hitEffectPrefab, hit.point, platform::Quat(1, 0, 0, 0));
    object().setActive(false);
    if (removeAfterHit >= 0) object().scene().destroy(object(), removeAfterHit);
  }
  previousPosition = position;
}

}  // namespace shift::game

/*
 * Picks the missile's target once, in Start, by scanning the scene's targets and handing the best
 * one to the MissileController on the same object, or null when none qualifies.
 */
#include "game/submarine/TargetLock.h"

#include <glm/geometric.hpp>

#include "game/submarine/MissileController.h"
#include "game/submarine/TorpedoTarget.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::game {

using platform::Vec3;

SHIFT_REGISTER(TargetLock) {}

void TargetLock::Start() {
  MissileController* missile = &object().require<MissileController>();
  const Vec3 at = transform().position();
  ITrackable* best = nullptr;
  float bestAngle = missile->maxLockAngle;
  for (platform::Component* c : object().scene().findComponents(TorpedoTarget::staticClass(), true)) {
    auto* target = static_cast<TorpedoTarget*>(c);
    const Vec3 p = target->transform().position();
    if (glm::distance(at, p) > missile->range) continue;
    const float off = platform::math::angle(Vec3(0, 0, 1), transform().inverseTransformPoint(p));
    // bestAngle starts as the cone's limit and then tightens: with a limit of 30, targets at 20,
    // 25 and 10 degrees leave the one at 10.
    if (off > bestAngle) continue;
    best = target;
    bestAngle = off;
  }
  missile->SetTarget(best);
}

}  // namespace shift::game

/*
 * Update first drops destroyed and distant copies from alive_, then tops the list up to wanted(),
 * so a lost copy is replaced in the same frame, and last checks the pickup timer. Enemies and
 * pickups are both placed by spawn, which works from the submarine's current position and heading.
 * Start sets the clock that wanted() and the first pickup count from.
 */
#include "game/submarine/TargetSpawner.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Random.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace shift::game {

using platform::Vec2;
using platform::Vec3;
namespace math = platform::math;

SHIFT_REGISTER(TargetSpawner) {
  r.field<&TargetSpawner::submarine>("submarine");
  r.field<&TargetSpawner::enemies>("enemies");
  r.field<&TargetSpawner::pickups>("pickups");
  r.field<&TargetSpawner::count>("count");
  r.field<&TargetSpawner::maxCount>("maxCount");
  r.field<&TargetSpawner::growEvery>("growEvery");
  r.field<&TargetSpawner::spawnDistance>("spawnDistance");
  r.field<&TargetSpawner::spawnAngle>("spawnAngle");
  r.field<&TargetSpawner::minHeight>("minHeight");
  r.field<&TargetSpawner::maxHeight>("maxHeight");
  r.field<&TargetSpawner::enemyHeights>("enemyHeights");
  r.field<&TargetSpawner::despawnDistance>("despawnDistance");
  r.field<&TargetSpawner::pickupEvery>("pickupEvery");
  r.field<&TargetSpawner::pickupDistance>("pickupDistance");
}

void TargetSpawner::Start() {
  startTime_ = platform::Time::time();
  nextPickupTime_ = startTime_ + pickupEvery;
  alive_.reserve(static_cast<size_t>(std::max(0, maxCount)));
}

int TargetSpawner::wanted() const {
  const float played = platform::Time::time() - startTime_;
  // With count 4 and growEvery 30, 65 seconds of play give 4 + 2 = 6. A growEvery of 0 or less
  // turns growth off and avoids dividing by zero.
  const int grown = growEvery > 0 ? static_cast<int>(played / growEvery) : 0;
  return std::min(maxCount, count + grown);
}

void TargetSpawner::Update() {
  const Vec3 sub = submarine->transform().position();
  platform::Scene& scene = object().scene();
  // Forget what was destroyed; remove what was left far behind.
  std::erase_if(alive_, [&](const platform::Ref<platform::SceneObject>& o) {
    if (!o || o->isDestroyed()) return true;
    const Vec3 p = o->transform().position();
    // Only the horizontal distance counts, in whatever direction, so a difference in depth alone
    // does not remove a copy.
    if (glm::distance(Vec2(p.x, p.z), Vec2(sub.x, sub.z)) > despawnDistance) {
      scene.destroy(*o);
      return true;
    }
    return false;
  });
  if (!enemies.empty())
    while (static_cast<int>(alive_.size()) < wanted()) {
      const int i = nextEnemy_ % enemies.count();
      ++nextEnemy_;
      const Vec2 h = i < enemyHeights.count() ? enemyHeights.at(i) : Vec2(minHeight, maxHeight);
      alive_.push_back(&spawn(enemies.at(i), spawnDistance, h.x, h.y));
    }
  if (!pickups.empty() && platform::Time::time() > nextPickupTime_) {
    // The next time counts from now, not from the time just passed, so a long frame yields one
    // pickup and not a burst.
    nextPickupTime_ = platform::Time::time() + pickupEvery;
    const platform::TemplateRef& t = pickups.at(nextPickup_ % pickups.count());
    ++nextPickup_;
    // Equal bounds put the pickup at the submarine's depth. It is not added to alive_, so it
    // neither counts toward wanted() nor is removed with distance.
    spawn(t, pickupDistance, sub.y, sub.y);
  }
}

platform::SceneObject& TargetSpawner::spawn(const platform::TemplateRef& t, Vec2 distance, float minY, float maxY) {
  const platform::Transform& s = submarine->transform();
  Vec3 heading = s.forward();
  heading.y = 0;
  // A submarine pointing straight up or down has no horizontal heading, and a zero vector cannot
  // be normalized.
  if (glm::length(heading) < 1e-4f) heading = Vec3(0, 0, 1);
  heading = glm::normalize(heading);
  const float yaw = platform::Random::range(-spawnAngle, spawnAngle);
  const Vec3 dir = math::angleAxis(yaw, Vec3(0, 1, 0)) * heading;
  const float d = platform::Random::range(distance.x, distance.y);
  Vec3 p = s.position() + dir * d;
  p.y = platform::Random::range(minY, maxY);
  // Facing back toward where the submarine comes from, so guns start roughly on target.
  return object().scene().instantiate(t, p, math::lookRotation(-dir));
}

}  // namespace shift::game

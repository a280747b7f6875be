/*
 * Places tagged copies of templates on a timer, one template draw ahead: Start draws the index
 * that the first spawn uses, and each spawn draws the one for the next.
 */
#include "game/missions/EnemySpawner.h"

#include "platform/core/Random.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(EnemySpawner) {
  r.field<&EnemySpawner::Enabled>("Enabled");
  r.field<&EnemySpawner::Objectman>("Objectman");
  r.field<&EnemySpawner::timeSpawn>("timeSpawn");
  r.field<&EnemySpawner::enemyCount>("enemyCount");
  r.field<&EnemySpawner::radius>("radius");
  r.field<&EnemySpawner::Tag>("Tag");
  r.field<&EnemySpawner::timetemp>("timetemp", Access::ReadOnly);
  r.field<&EnemySpawner::indexSpawn>("indexSpawn", Access::ReadOnly);
}

namespace {
int pickTemplate(const platform::List<platform::TemplateRef>& templates) {
  return platform::Random::range(0, static_cast<int>(templates.size()));
}
}  // namespace

void EnemySpawner::Start() {
  indexSpawn = pickTemplate(Objectman);
  timetemp = platform::Time::time();
}

void EnemySpawner::Update() {
  if (!Enabled) return;
  platform::Scene& scene = object().scene();
  // Waiting at the cap leaves timetemp alone, so that time counts toward the interval. With
  // timetemp 10 and timeSpawn 3, a place freed at 20 is filled that same frame.
  if (scene.countWithTag(Tag) >= enemyCount) return;
  const float now = platform::Time::time();
  if (!(now > timetemp + timeSpawn)) return;
  // Restarts from now, not from the due time, so a long wait is not made up with a burst.
  timetemp = now;
  // a before b: with a fixed seed the same points come out in the same order.
  const int a = platform::Random::range(-radius, radius);
  const int b = platform::Random::range(-radius, radius);
  const platform::Vec3 offset(static_cast<float>(a), 0, static_cast<float>(b));
  scene.instantiate(Objectman.at(indexSpawn), transform().position() + offset, platform::Quat(1, 0, 0, 0));
  // Drawn after both offsets; moving it changes what a fixed seed produces.
  indexSpawn = pickTemplate(Objectman);
}

}  // namespace shift::game

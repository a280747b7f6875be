/*
 * Aims a turret at the tagged player and fires shots and missiles on two separate timers. Each
 * frame passes a chain of checks, target active, in range, head close enough to the aim, and
 * leaves at the first that fails. The timers are deadlines in game time, so they run on while the
 * turret cannot fire.
 */
#include "game/submarine/EnemyTurret.h"

#include <glm/geometric.hpp>

#include "game/state/Tags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace shift::game {

using platform::Quat;
using platform::Vec3;
namespace math = platform::math;

SHIFT_REGISTER(EnemyTurret) {
  r.field<&EnemyTurret::head>("head");
  r.field<&EnemyTurret::muzzle>("muzzle");
  r.field<&EnemyTurret::shotPrefab>("shotPrefab");
  r.field<&EnemyTurret::missilePrefab>("missilePrefab");
  r.field<&EnemyTurret::range>("range");
  r.field<&EnemyTurret::turnSpeed>("turnSpeed");
  r.field<&EnemyTurret::aimTolerance>("aimTolerance");
  r.field<&EnemyTurret::fireRate>("fireRate");
  r.field<&EnemyTurret::spread>("spread");
  r.field<&EnemyTurret::shotSpeed>("shotSpeed");
  r.field<&EnemyTurret::missileInterval>("missileInterval");
  r.field<&EnemyTurret::firstMissileDelay>("firstMissileDelay");
  r.field<&EnemyTurret::fireSound>("fireSound");
  r.field<&EnemyTurret::missileSound>("missileSound");
}

void EnemyTurret::Start() {
  // The target is looked up once here; Update returns early if none was found.
  target_ = object().scene().findWithTag(tags::Player);
  nextShot_ = platform::Time::time() + fireRate;
  nextMissile_ = platform::Time::time() + firstMissileDelay;
}

void EnemyTurret::Update() {
  platform::SceneObject* target = target_.getOrNull();
  if (!target || !target->activeInHierarchy()) return;
  platform::Transform& h = head->transform();
  Vec3 to = target->transform().position() - h.position();
  const float distance = glm::length(to);
  // A near-zero distance gives no usable direction for lookRotation.
  if (distance > range || distance < 1e-3f) return;
  // Leads the target by the shot's flight time: at distance 100 and shotSpeed 50 that is 2
  // seconds, so a body moving at 5 is aimed at 10 units ahead. The check also prevents a division
  // by zero.
  if (shotSpeed > 0)
    if (platform::Rigidbody* body = target->getComponent<platform::Rigidbody>())
      to += body->velocity() * (distance / shotSpeed);
  const Quat want = math::lookRotation(to);
  h.setRotation(math::rotateTowards(h.rotation(), want, turnSpeed * platform::Time::deltaTime()));
  if (math::angle(h.rotation(), want) > aimTolerance) return;
  const float now = platform::Time::time();
  const platform::Transform& m = muzzle->transform();
  // The next deadline counts from now, not from the old one, so a long wait out of range gives one
  // shot and not a burst.
  if (now > nextShot_) {
    const Quat scatter = math::euler(platform::Random::range(-spread, spread), platform::Random::range(-spread, spread), 0);
    object().scene().instantiate(shotPrefab, m.position(), m.rotation() * scatter);
    nextShot_ = now + fireRate;
    if (platform::AudioSource* s = fireSound.getOrNull()) s->PlayOneShot(s->clip);
  }
  // Tested apart from the gun, so both can fire in the same frame; missiles get no scatter.
  if (missilePrefab && now > nextMissile_) {
    object().scene().instantiate(missilePrefab, m.position(), m.rotation());
    nextMissile_ = now + missileInterval;
    if (platform::AudioSource* s = missileSound.getOrNull()) s->PlayOneShot(s->clip);
  }
}

}  // namespace shift::game

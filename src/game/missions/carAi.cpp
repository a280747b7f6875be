#include "game/missions/carAi.h"

#include <glm/geometric.hpp>

#include "game/player/TorpedoController.h"
#include "game/player/WreckLook.h"
#include "game/state/CalledNames.h"
#include "game/state/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/store/Store.h"
#include "platform/ui/Slider.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(carAi) {
  r.field<&carAi::EnemyHealth>("EnemyHealth");
  r.field<&carAi::Player>("Player");
  r.field<&carAi::Distance>("Distance");
  r.field<&carAi::RotationDamping>("RotationDamping");
  r.field<&carAi::Speed>("Speed");
  r.field<&carAi::torpedoPrefab>("torpedoPrefab");
  r.field<&carAi::torpedoSpawns>("torpedoSpawns", Access::ReadOnly);
  r.field<&carAi::triggerforbutton>("triggerforbutton");
  r.field<&carAi::IsDead>("IsDead", Access::ReadOnly);
  r.field<&carAi::HitClip>("HitClip");
  r.field<&carAi::health>("health");
  r.field<&carAi::Objective>("Objective");
  r.field<&carAi::mmicon>("mmicon");
  r.field<&carAi::smoke>("smoke");
  r.method<&carAi::Fire>("Fire");
  r.method<&carAi::ChangeHealth>("ChangeHealth");
  r.method<&carAi::okbtn>("okbtn");
}

void carAi::Start() {
  EnemyHealth = kStartHealth;
  health->maxValue = kStartHealth;
  torpedoSpawns = &transform().getChild(kGunChild).getChild(0).object();
  // The first test uses the Distance of the scene data: no frame has measured it yet.
  Fire();
}

void carAi::Fire() {
  // Rescheduled first: a shot that fails (no audio source, no template) must not end the cycle.
  Invoke(names::Fire, kFireInterval);
  if (Distance < kRange && !IsDead) {
    (object()).require<platform::AudioSource>().PlayOneShot(HitClip);
    const platform::Transform& muzzle = torpedoSpawns->transform();
    platform::SceneObject& shot = object().scene().instantiate(torpedoPrefab, muzzle.position(), muzzle.rotation());
    // The player's car learns who hit it, for the HUD's marker toward the attacker.
    if (auto* projectile = shot.getComponent<TorpedoController>()) projectile->shooter = &object();
  }
}

void carAi::Update() {
  if (IsDead) return;
  const float dt = platform::Time::deltaTime();
  const platform::Vec3 target = Player->transform().position();
  const platform::Vec3 here = transform().position();
  Distance = glm::distance(target, here);
  if (Distance > kRange) {
    // Straight through the transform: the chase ignores colliders.
    transform().translate(platform::Vec3(0, 0, Speed * dt));
    const platform::Quat toward = platform::math::lookRotation(target - here);
    transform().setRotation(platform::math::slerp(transform().rotation(), toward, dt * RotationDamping));
  }
}

void carAi::ChangeHealth() {
  if (IsDead) return;
  // The test looks at the health left before the hit: the 61st hit of a full car kills it.
  if (EnemyHealth > 1) {
    EnemyHealth -= kHitDamage;
    health->setValue(EnemyHealth);
    return;
  }
  die();
}

void carAi::die() {
  IsDead = true;
  (transform().getChild(kBodyChild).object()).require<platform::MeshRenderer>().setAllMaterialsColor(platform::Color{0, 0, 0, 1});
  wreck_look::show(object(), kBodyChild, smoke.getOrNull());
  platform::Store& store = platform::Engine::current().store();
  const int count = store.getInt(keys::EnemiesCount) + 1;
  platform::Log::info("Die{}", count);
  triggerforbutton->setActive(true);
  Objective->setActive(true);
  // The old objective's marker goes before the new one shows, so the two are never both drawn.
  platform::MinimapMarker::destroyNamed(object().scene(), names::ObjectiveMarker);
  mmicon->Show();
  store.setInt(keys::EnemiesCount, count);
}

void carAi::okbtn() { Objective->setActive(false); }

}  // namespace shift::game

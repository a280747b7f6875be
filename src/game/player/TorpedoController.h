#pragma once
// TorpedoController: the ray-cast projectile of the driving levels' guns. It does not move by
// itself (its template's Mover launches the rigid body, which carries it) and it does not wait
// for contacts: every frame it casts one ray from where it was at the end of the last frame
// along its current forward, as far as it travelled, so even a projectile that covers metres
// per frame cannot pass through a thin wall or car. On the nearest hit it damages what it hit
// (an enemy car's carAi, the player's CarScript, and any IDamageable on the hit hierarchy's
// root), leaves a copy of explosionPrefab at the hit point and removes itself at the end of the
// frame. A projectile that hits nothing flies on until something else removes it. A hit on the
// player's car also tells the car who fired (`shooter`, set by the gun that made the copy) and
// where the shot came from, for the HUD's marker toward the attacker.
//
// Template layout it counts on: a root with this behaviour, a Mover and a Rigidbody, and no
// solid collider of its own (a solid one behind the ray's end would be hit by its own sweep;
// trigger colliders are fine, the sweep skips triggers). An "EnemyCars" object without carAi,
// a "PlayerCar" object without CarScript, or an unset explosionPrefab stops that hit at that
// step (the frame loop logs it) and the projectile stays.
#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::game {

class TorpedoController : public platform::Behaviour {
  SHIFT_CLASS(TorpedoController, platform::Behaviour)

 public:
  platform::Vec3 previousPosition{0};  // position at the end of the last sweep
  float damageValue = 0;               // damage per hit, passed to IDamageable::DoDamage
  platform::TemplateRef explosionPrefab;  // spawned at the hit point
  platform::Ref<platform::SceneObject> shooter;  // who fired it; optional
  platform::Vec3 launchPosition{0};     // where it was when it came into the scene

  // The sweep starts where the projectile is now.
  void OnEnable() override;
  // One sweep per frame.
  void Update() override;

  // Sweeps from previousPosition along forward over the distance travelled; acts on the nearest hit.
  void DoRaycast();

 private:
  void onHit(platform::SceneObject& hitObject, const platform::Vec3& point, const platform::Vec3& normal);
};

}  // namespace shift::game

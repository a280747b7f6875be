#pragma once
// carAi: an enemy car of the car-combat levels. It drives at `Player` (along its own heading,
// turning toward it) while farther than 15 units, then holds there and fires a copy of
// `torpedoPrefab` from its muzzle every half second while the player stays within 15 units.
// It starts with 600 health points on its health bar and loses 10 per projectile hit; the hit
// that finds 1 point or less left kills it: the body turns black, the car stops for good, the
// saved "EnemiesCount" rises by one, the objective panel and the next step of the mission
// appear and the minimap marker moves from the old objective to the new one. The rest of the car
// chars and its smoke (optional) comes on (WreckLook).
//
// Scene layout: the car's object is tagged "EnemyCars" (the projectile finds it by that) and
// carries an AudioSource for the shots; child 0 has the body's MeshRenderer; child 2 has the
// muzzle as its child 0.
#include <string>

#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::platform {
class Slider;
class MinimapMarker;
}  // namespace shift::platform

namespace shift::game {

class carAi : public platform::Behaviour {
  SHIFT_CLASS(carAi, platform::Behaviour)

 public:
  static constexpr float kStartHealth = 600;
  static constexpr float kHitDamage = 10;
  static constexpr float kRange = 15;          // chases beyond, fires within
  static constexpr float kFireInterval = 0.5f;
  static constexpr int kBodyChild = 0;
  static constexpr int kGunChild = 2;          // its child 0 is the muzzle

  float EnemyHealth = 0;                                  // health points, 600 before the first frame
  platform::Ref<platform::SceneObject> Player;            // chased and shot at
  float Distance = 0;                                     // to Player, measured every frame
  float RotationDamping = 2;                              // turn weight per second
  float Speed = 10;                                       // driving speed, units per second
  platform::TemplateRef torpedoPrefab;                    // the projectile fired
  platform::Ref<platform::SceneObject> torpedoSpawns;     // the muzzle, taken before the first frame
  platform::Ref<platform::SceneObject> triggerforbutton;  // activated on death
  bool IsDead = false;                                    // one way: once true the car no longer acts
  std::string HitClip;                                    // played once with each shot
  platform::Ref<platform::Slider> health;                 // the health bar
  platform::Ref<platform::SceneObject> Objective;         // the objective panel, shown on death
  platform::Ref<platform::MinimapMarker> mmicon;          // the next objective's marker, shown on death
  platform::Ref<platform::SceneObject> smoke;             // the wreck's smoke, shown on death; optional

  // Full health, the muzzle, and the first shot test.
  void Start() override;
  // Measures the distance to Player and chases while it is beyond range.
  void Update() override;

  // Delayed, every 0.5 s for the car's whole life: shoots when in range and alive.
  void Fire();
  // One projectile hit: 10 points off, or death when 1 point or less was left.
  void ChangeHealth();
  // The objective panel's OK button: hides the panel.
  void okbtn();

 private:
  void die();
};

}  // namespace shift::game

#pragma once
// EnemyTurret: an enemy gun on the sea floor. While the submarine (the object tagged "Player") is
// within range it turns its head toward where the submarine will be when a shot of shotSpeed
// reaches it (0: where it is) at turnSpeed degrees per second and, once the head is
// within aimTolerance degrees, fires hit-scan shots (shotPrefab, a ShotController with a Mover)
// every fireRate seconds with up to `spread` degrees of scatter, and a guided missile
// (missilePrefab, a MissileController, which locks onto the submarine by itself) every
// missileInterval seconds. All timing is game time, so a paused game holds its fire.
// Sound: fireSound and missileSound play their clips once per shot and per launch.
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::platform {
class AudioSource;
}

namespace shift::game {

class EnemyTurret : public platform::Behaviour {
  SHIFT_CLASS(EnemyTurret, platform::Behaviour)

 public:
  platform::Ref<platform::SceneObject> head;    // turns toward the submarine
  platform::Ref<platform::SceneObject> muzzle;  // shots and missiles start here, along its forward
  platform::TemplateRef shotPrefab;
  platform::TemplateRef missilePrefab;          // may stay empty: a gun only
  float range = 150;
  float turnSpeed = 60;      // degrees per second
  float aimTolerance = 8;    // degrees off the submarine within which it fires
  float fireRate = 0.6f;     // seconds between shots
  float spread = 2;          // degrees of scatter
  float shotSpeed = 0;       // the shots' speed, for leading a moving submarine; 0 aims straight at it
  float missileInterval = 6; // seconds between missiles
  float firstMissileDelay = 3;
  platform::Ref<platform::AudioSource> fireSound;
  platform::Ref<platform::AudioSource> missileSound;

  void Start() override;
  void Update() override;

 private:
  platform::Ref<platform::SceneObject> target_;
  float nextShot_ = 0;
  float nextMissile_ = 0;
};

}  // namespace shift::game

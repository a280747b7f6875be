#pragma once
// Weapons: the submarine's weapon set. The fire button (held) shoots the selected weapon; the
// switch button cycles through availableWeaponTypes. The machine gun copies shotPrefab at the
// muzzle with a random spread, at most one shot per fireRate seconds of game time. Torpedoes go
// once per press and only while a timed torpedo mode is on: guided (guidedTorpedoPrefab) and/or
// multiple (one from every launch point).
//
//   guided  multiple   one press launches
//   off     off        nothing
//   on      off        one guided torpedo from the first launch point
//   off     on         one plain torpedo from every launch point
//   on      on         one guided torpedo from every launch point
//
// A jam (LeakController, while the crew is drowning) refuses new presses of fire for its time;
// a button already held keeps firing. Every timer waits game time, so a pause holds them.
// Sound: gunSound and torpedoSound play their clips once per shot and per salvo.
#include <vector>

#include "platform/core/List.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Template.h"

namespace shift::platform {
class Image;
class AudioSource;
}  // namespace shift::platform

namespace shift::game {

class Weapons : public platform::Behaviour {
  SHIFT_CLASS(Weapons, platform::Behaviour)

 public:
  enum class WeaponType { MachineGun = 0, Torpedo = 1 };

  platform::List<platform::Ref<platform::SceneObject>> torpedoSpawns;  // launch points in order
  bool multipleTorpedosActivated = false;
  bool guidedTorpedosActivated = false;
  platform::RoutineHandle multipleTorpedosTimer;
  platform::RoutineHandle guidedTorpedosTimer;
  platform::TemplateRef torpedoPrefab;
  platform::TemplateRef guidedTorpedoPrefab;
  bool torpedoReady = true;  // fire was released since the last salvo
  platform::Ref<platform::SceneObject> shotSpawn;  // the machine-gun muzzle
  platform::TemplateRef shotPrefab;
  float fireRate = 0;        // seconds between shots
  float nextFire = 0;        // game time after which the next shot may fire
  float maxShotSpawnOffset = 0;
  std::string machineGunSprite;
  std::string torpedoSprite;
  platform::Ref<platform::Image> selectedWeaponImage;
  platform::Ref<platform::SceneObject> switchWeaponsUI;
  WeaponType selectedWeapon = WeaponType::MachineGun;
  platform::List<WeaponType> availableWeaponTypes;
  bool doFire = false;
  bool torpedosJammed = false;
  platform::Ref<platform::AudioSource> gunSound;      // may stay empty
  platform::Ref<platform::AudioSource> torpedoSound;  // may stay empty

  void Start() override;
  void Update() override;

  void BeginFiring();
  void StopFiring();
  void SwitchWeapons();
  // Multiple-torpedoes mode on for `time` seconds from now (a running timer is replaced).
  void ActivateMultipleTorpedos(float time);
  // Guided-torpedoes mode on for `time` seconds from now (a running timer is replaced).
  void ActivateGuidedTorpedos(float time);
  // Jams the weapons for `time` seconds unless a jam is already running.
  void JamTorpedos(float time);
  // One shot or salvo of the selected weapon, if it may fire now.
  void ShootCurrentWeapon();

 private:
  platform::Routine MultipleTorpedosTimer(float time);
  platform::Routine GuidedTorpedosTimer(float time);
  platform::Routine JamTorpedosCoroutine(float time);
  void showIcon();
};

}  // namespace shift::game

#pragma once
// CarShooting: the gun of the armed player cars. Each press of the fire button plays the shot
// sound over any still playing and, in the levels with an armed car, launches one projectile
// from every muzzle of that level's list, in list order: level 2 uses torpedoSpawns, level 6
// torpedoSpawns1; in any other level the gun only sounds. No cooldown, no ammunition.
//
// Scene layout it counts on: ShootButton carries the AudioSource that plays HitClip; every
// muzzle is an object (usually a child of the car) whose position and orientation the copy of
// torpedoPrefab takes; the template carries the projectile (TorpedoController and a Mover).
// A missing reference or muzzle stops the press at that step (the frame loop logs it); copies
// already made stay.
//
// The keyboard has a trigger too: F (or the left Ctrl key) presses the fire button while the
// button is on screen, so the key fires exactly when a finger could. Holding the key or the
// button fires again every fireInterval seconds (FireTrigger).
#include <string>

#include "game/player/FireTrigger.h"
#include "platform/core/List.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::game {

class CarShooting : public platform::Behaviour {
  SHIFT_CLASS(CarShooting, platform::Behaviour)

 public:
  platform::Ref<platform::SceneObject> ShootButton;                     // the fire button, with the shot's audio source
  platform::List<platform::Ref<platform::SceneObject>> torpedoSpawns;   // the muzzles used in level 2
  platform::List<platform::Ref<platform::SceneObject>> torpedoSpawns1;  // the muzzles used in level 6
  platform::TemplateRef torpedoPrefab;                                  // the projectile
  std::string HitClip;                                                  // the shot sound (clip name)
  float fireInterval = FireTrigger::kDefaultInterval;                   // seconds between shots while fire is held

  static constexpr int kFirstArmedLevel = 2;
  static constexpr int kSecondArmedLevel = 6;
  // The fire keys are the "fire" action (F, Left Ctrl, the west button), read as the "Fire1" button.

  // The fire keys and a held button: a shot per key press and a shot every fireInterval while
  // held, while ShootButton is shown on screen.
  void Update() override;

  // The fire button: shot sound, then one projectile per muzzle of the current level.
  void Shoot();

 private:
  FireTrigger trigger_;
};

}  // namespace shift::game

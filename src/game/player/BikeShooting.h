#pragma once
// BikeShooting: the motorcycle's gun. Each press of the fire button plays the shot sound over
// any still playing and launches one projectile from every muzzle, in list order, in every
// level. No cooldown, no ammunition.
//
// Scene layout it counts on: as CarShooting (ShootButton with its AudioSource, muzzle objects,
// a projectile template). A missing reference or muzzle stops the press at that step.
//
// The fire keys are CarShooting's too: F, Left Ctrl or the gamepad's west button press the fire
// button while it is on screen, so a key fires exactly when a finger could. Holding the key or the
// button fires again every fireInterval seconds (FireTrigger).
#include <string>

#include "game/player/FireTrigger.h"
#include "platform/core/List.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::game {

class BikeShooting : public platform::Behaviour {
  SHIFT_CLASS(BikeShooting, platform::Behaviour)

 public:
  platform::Ref<platform::SceneObject> ShootButton;                    // the fire button, with the shot's audio source
  platform::List<platform::Ref<platform::SceneObject>> torpedoSpawns;  // the muzzles
  platform::TemplateRef torpedoPrefab;                                 // the projectile
  float fireInterval = FireTrigger::kDefaultInterval;                   // seconds between shots while fire is held
  std::string HitClip;                                                 // the shot sound (clip name)

  // The fire keys are the "fire" action (F, Left Ctrl, the west button), read as the "Fire1" button.

  // The fire keys and a held button: a shot per key press and a shot every fireInterval while
  // held, while ShootButton is shown on screen.
  void Update() override;
  // The fire button: shot sound, then one projectile per muzzle.
  void Shoot();

 private:
  FireTrigger trigger_;
};

}  // namespace shift::game

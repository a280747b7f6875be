#pragma once
// BikeShooting: the motorcycle's gun. Each press of the fire button plays the shot sound over
// any still playing and launches one projectile from every muzzle, in list order, in every
// level. No cooldown, no ammunition.
//
// Scene layout it counts on: as CarShooting (ShootButton with its AudioSource, muzzle objects,
// a projectile template). A missing reference or muzzle stops the press at that step.
#include <string>

#include "platform/core/List.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::game {

class BikeShooting : public platform::Behaviour {
  SHIFT_CLASS(BikeShooting, platform::Behaviour)

 public:
  platform::Ref<platform::SceneObject> ShootButton;                    // the fire button, with the shot's audio source
  platform::List<platform::Ref<platform::SceneObject>> torpedoSpawns;  // the muzzles
  platform::TemplateRef torpedoPrefab;                                 // the projectile
  std::string HitClip;                                                 // the shot sound (clip name)

  // The fire button: shot sound, then one projectile per muzzle.
  void Shoot();
};

}  // namespace shift::game

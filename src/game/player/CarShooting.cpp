/*
 * Fires the car's gun. Each frame Update passes the state of the keys and the button to trigger_,
 * which decides whether a shot is due; Shoot then plays the sound and launches from the muzzles of
 * the current level. Shoot is also registered by name and does not consult the trigger itself.
 */
#include "game/player/CarShooting.h"

#include "game/flow/LevelSelectionManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace shift::game {

namespace {

// Copies are made in the gun's own scene at each muzzle's pose of that moment; an empty list
// launches nothing.
void fireFrom(platform::SceneObject& gun, const platform::List<platform::Ref<platform::SceneObject>>& muzzles,
              const platform::TemplateRef& projectile) {
  platform::Scene& scene = gun.scene();
  for (int i = 0; i < muzzles.count(); ++i) {
    const platform::Transform& muzzle = muzzles.at(i)->transform();
    scene.instantiate(projectile, muzzle.position(), muzzle.rotation());
  }
}

}  // namespace

SHIFT_REGISTER(CarShooting) {
  r.field<&CarShooting::ShootButton>("ShootButton");
  r.field<&CarShooting::torpedoSpawns>("torpedoSpawns");
  r.field<&CarShooting::torpedoSpawns1>("torpedoSpawns1");
  r.field<&CarShooting::torpedoPrefab>("torpedoPrefab");
  r.field<&CarShooting::HitClip>("HitClip");
  r.field<&CarShooting::fireInterval>("fireInterval");
  r.method<&CarShooting::Shoot>("Shoot");
}

void CarShooting::Update() {
  platform::SceneObject& button = *ShootButton;
  // A hidden button cannot be pressed, so its keys do nothing either.
  const bool shown = platform::shownOnScreen(button);
  const bool held = shown && (FireTrigger::keyHeld() || FireTrigger::buttonHeld(button));
  // Called on hidden frames too, with both flags false, so the trigger sees fire as released.
  if (trigger_.due(shown && FireTrigger::keyPressed(), held, fireInterval)) Shoot();
}

void CarShooting::Shoot() {
  platform::SceneObject& button = *ShootButton;
  button.require<platform::AudioSource>().PlayOneShot(HitClip);
  // Read at every shot, after the sound, which therefore plays in unarmed levels too.
  const int level = LevelSelectionManager::levelnumber;
  if (level == kFirstArmedLevel) {
    fireFrom(object(), torpedoSpawns, torpedoPrefab);
  } else if (level == kSecondArmedLevel) {
    fireFrom(object(), torpedoSpawns1, torpedoPrefab);
  }
}

}  // namespace shift::game

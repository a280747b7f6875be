/*
 * Update gathers key and button state, and FireTrigger decides from it whether a shot is due in
 * this frame. Shoot does the firing itself and checks neither visibility nor the interval, so a
 * direct call fires at once.
 */
#include "game/player/BikeShooting.h"

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace shift::game {

SHIFT_REGISTER(BikeShooting) {
  r.field<&BikeShooting::ShootButton>("ShootButton");
  r.field<&BikeShooting::torpedoSpawns>("torpedoSpawns");
  r.field<&BikeShooting::torpedoPrefab>("torpedoPrefab");
  r.field<&BikeShooting::HitClip>("HitClip");
  r.field<&BikeShooting::fireInterval>("fireInterval");
  r.method<&BikeShooting::Shoot>("Shoot");
}

void BikeShooting::Update() {
  platform::SceneObject& button = *ShootButton;
  // A hidden button cannot be pressed, so its keys do nothing either.
  const bool shown = platform::shownOnScreen(button);
  const bool held = shown && (FireTrigger::keyHeld() || FireTrigger::buttonHeld(button));
  // The trigger is asked every frame, even with the button hidden; it then sees no press and no
  // hold.
  if (trigger_.due(shown && FireTrigger::keyPressed(), held, fireInterval)) Shoot();
}

void BikeShooting::Shoot() {
  platform::SceneObject& button = *ShootButton;
  button.require<platform::AudioSource>().PlayOneShot(HitClip);
  platform::Scene& scene = object().scene();
  // Every muzzle launches within the same call, at its pose of that moment. An empty list plays
  // the sound alone.
  for (int i = 0; i < torpedoSpawns.count(); ++i) {
    const platform::Transform& muzzle = torpedoSpawns.at(i)->transform();
    scene.instantiate(torpedoPrefab, muzzle.position(), muzzle.rotation());
  }
}

}  // namespace shift::game

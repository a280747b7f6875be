#pragma once
// CrashSound: the bang of a vehicle running into the city (a building, a parked car) or into
// another vehicle. A contact whose closing speed reaches minSpeed plays `clip` once over the
// engine on the vehicle's AudioSource, louder the harder the hit up to `volume` at fullSpeed;
// after one bang the vehicle stays quiet for `interval` seconds of game time, so scraping along
// a wall is one crash, not one every physics step.
//
// Scene layout it counts on: an AudioSource on the same object (a missing one stops the call).
#include <string>

#include "platform/scene/Object.h"

namespace shift::platform {
struct Collision;
}

namespace shift::game {

class CrashSound : public platform::Behaviour {
  SHIFT_CLASS(CrashSound, platform::Behaviour)

 public:
  std::string clip = "crash";
  float minSpeed = 2.5f;    // units per second of closing speed that make a sound
  float fullSpeed = 10.0f;  // closing speed heard at full volume
  float volume = 1.0f;      // heard volume of the hardest crash, 0..1
  float interval = 0.6f;    // seconds of quiet after a crash

  void OnCollisionEnter(const platform::Collision& collision) override;
  // The volume a crash at this closing speed is heard at (0 below minSpeed).
  float loudness(float closingSpeed) const;

 private:
  double quietUntil_ = -1;
};

}  // namespace shift::game

#pragma once
// EngineSound: the engine of a drivable vehicle, heard while someone drives it. The vehicle's
// AudioSource (the looping engine clip) plays while the vehicle has a driver (an input stage on
// a car or an input-fed motorcycle; always on a keyboard-ridden one) and stops when it is parked.
// Its pitch follows the throttle and the engine speed, whatever feeds the throttle (the race
// pedal, the keys, a stick), so the race pedal's 1.2 at a standstill is what full throttle
// gives, and the revs climb from there with the engine speed, dropping at each gear change.
//
// Scene layout it counts on: a VehicleController (car or motorcycle) and an AudioSource on the
// same object. A missing one stops the call at that step (the frame loop logs it).
#include "platform/scene/Object.h"

namespace shift::platform {
class VehicleController;
}

namespace shift::game {

class EngineSound : public platform::Behaviour {
  SHIFT_CLASS(EngineSound, platform::Behaviour)

 public:
  float idlePitch = 1.0f;      // standing, no throttle
  float throttlePitch = 0.2f;  // added at full throttle, forward or back
  float revPitch = 0.6f;       // added at the top of the engine's speed range
  float pitchRate = 3.0f;      // how fast the sound follows, pitch per second

  // Starts or stops the engine with its driver and moves its pitch toward targetPitch.
  void Update() override;
  // The pitch the engine heads for now: idle, plus throttle, plus revs.
  float targetPitch() const;
  // True while someone drives the vehicle on this object.
  bool driven() const;
};

}  // namespace shift::game

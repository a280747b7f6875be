#pragma once
// BikeController: the motorcycle's on-screen controls. Its race and reverse buttons write
// raceval1 and every frame it publishes its wheel's position as steerval1; the motorcycle's
// input stage (BikeInputStage) reads both every physics step. The keyboard and gamepad press
// the same handlers (DrivingKeys).
//
// Statics start at zero when the process starts, and no scene load resets them.
#include "game/player/DrivingKeys.h"
#include "platform/scene/Object.h"

namespace shift::game {

class Steering_Script;

class BikeController : public platform::Behaviour {
  SHIFT_CLASS(BikeController, platform::Behaviour)

 public:
  // Bike throttle: 1 race held, -1 reverse held, 0.
  static inline int raceval1 = 0;
  // Bike steering from the on-screen wheel, -1..1.
  static inline float steerval1 = 0;

  platform::Ref<Steering_Script> sc;  // the motorcycle's steering wheel

  // Publishes the wheel: steerval1 = sc.GetClampedValue(); then the keyboard and gamepad.
  void Update() override;

  void racebtndown();     // raceval1 = 1
  void racebtnup();       // raceval1 = 0
  void reversebtndown();  // raceval1 = -1
  void reversebtnup();    // raceval1 = 0

 private:
  DrivingKeys keys_;
};

}  // namespace shift::game

#pragma once
// BikeInputStage: the motorcycle's input stage. Handed to its InputMotorcycleController, it
// runs every physics step and hands the rider's values from the BikeController statics:
//   crashed                 motor 0, steer 0, not reversing
//   otherwise               motor = raceval1, cut to [-1, 0] while a gear change is in progress
//                           (forward drive drops, reverse stays); steer = steerval1; reversing
//                           while the motor is negative and the bike moves backward
// The motorcycle always steers with its wheel: the "Control" setting is the car's only.
#include "platform/scene/Object.h"

namespace shift::platform {
class InputMotorcycleController;
}

namespace shift::game {

class BikeInputStage : public platform::Behaviour {
  SHIFT_CLASS(BikeInputStage, platform::Behaviour)

 public:
  platform::Ref<platform::InputMotorcycleController> motorcycle;  // unset: the one on this object

  // Hands the stage to the motorcycle (taking the one on this object when none is set).
  void OnEnable() override;
  // Takes the stage back.
  void OnDisable() override;

  // One physics step.
  void step();

 private:
  platform::Ref<platform::InputMotorcycleController> fed_;
};

}  // namespace shift::game

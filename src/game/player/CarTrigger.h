#pragma once
// CarTrigger: its process-wide state. Statics start at zero when the process starts, and no
// scene load resets them.
#include "platform/scene/Object.h"

namespace shift::game {

class CarTrigger : public platform::Behaviour {
  SHIFT_CLASS(CarTrigger, platform::Behaviour)

 public:
  // The player is driving the entered car.
  static inline bool iscardrive = false;
};

}  // namespace shift::game

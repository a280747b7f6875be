#pragma once
// CarPower: its process-wide state. Statics start at zero when the process starts, and no
// scene load resets them.
#include "platform/scene/Object.h"

namespace shift::game {

class CarPower : public platform::Behaviour {
  SHIFT_CLASS(CarPower, platform::Behaviour)

 public:
  // The vehicle's power has run out at least once since the process started.
  static inline bool ispower = false;
};

}  // namespace shift::game

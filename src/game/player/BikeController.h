#pragma once
// BikeController: its process-wide state. Statics start at zero when the process starts, and no
// scene load resets them.
#include "platform/scene/Object.h"

namespace shift::game {

class BikeController : public platform::Behaviour {
  SHIFT_CLASS(BikeController, platform::Behaviour)

 public:
  // Bike throttle: 1 race held, -1 reverse held, 0.
  static inline int raceval1 = 0;
  // Bike steering from the on-screen wheel, -1..1.
  static inline float steerval1 = 0;
};

}  // namespace shift::game

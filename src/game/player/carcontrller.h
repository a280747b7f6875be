#pragma once
// carcontrller: its process-wide state. Statics start at zero when the process starts, and no
// scene load resets them.
#include "platform/scene/Object.h"

namespace shift::game {

class carcontrller : public platform::Behaviour {
  SHIFT_CLASS(carcontrller, platform::Behaviour)

 public:
  // Race pedal: -1 held in drive, +1 held in reverse, 0 released.
  static inline int racevalue = 0;
  // 1 while the brake pedal is held.
  static inline int brakevalue = 0;
  // False: drive; true: reverse.
  static inline bool gear = false;
  // Steering from the on-screen wheel, -1..1.
  static inline float steerval = 0;
  // Steering from the buttons: -1 left held, 1 right held, 0.
  static inline float steerval1 = 0;
};

}  // namespace shift::game

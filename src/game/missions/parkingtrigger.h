#pragma once
// parkingtrigger: its process-wide state. Statics start at zero when the process starts, and no
// scene load resets them.
#include "platform/scene/Object.h"

namespace shift::game {

class parkingtrigger : public platform::Behaviour {
  SHIFT_CLASS(parkingtrigger, platform::Behaviour)

 public:
  // Parking stage one: the front sensor is inside the front marker.
  static inline bool isfrntt = false;
};

}  // namespace shift::game

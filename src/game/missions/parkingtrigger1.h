#pragma once
// parkingtrigger1: its process-wide state. Statics start at zero when the process starts, and no
// scene load resets them.
#include "platform/scene/Object.h"

namespace shift::game {

class parkingtrigger1 : public platform::Behaviour {
  SHIFT_CLASS(parkingtrigger1, platform::Behaviour)

 public:
  // Parking stage two: the front sensor is inside the front marker.
  static inline bool isfrnttt = false;
};

}  // namespace shift::game

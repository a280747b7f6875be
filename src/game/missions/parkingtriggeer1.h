#pragma once
// parkingtriggeer1: its process-wide state. Statics start at zero when the process starts, and no
// scene load resets them.
#include "platform/scene/Object.h"

namespace shift::game {

class parkingtriggeer1 : public platform::Behaviour {
  SHIFT_CLASS(parkingtriggeer1, platform::Behaviour)

 public:
  // Parking stage two: the back sensor is inside the back marker.
  static inline bool isbacktt = false;
};

}  // namespace shift::game

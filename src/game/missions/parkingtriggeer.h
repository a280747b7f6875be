#pragma once
// parkingtriggeer: its process-wide state. Statics start at zero when the process starts, and no
// scene load resets them.
#include "platform/scene/Object.h"

namespace shift::game {

class parkingtriggeer : public platform::Behaviour {
  SHIFT_CLASS(parkingtriggeer, platform::Behaviour)

 public:
  // Parking stage one: the back sensor is inside the back marker.
  static inline bool isbackt = false;
};

}  // namespace shift::game

#pragma once
// timerhandler: its process-wide state. Statics start at zero when the process starts, and no
// scene load resets them.
#include "platform/scene/Object.h"

namespace shift::game {

class timerhandler : public platform::Behaviour {
  SHIFT_CLASS(timerhandler, platform::Behaviour)

 public:
  // The level timer has run out at least once since the process started.
  static inline bool timerval = false;

  // Remaining time in seconds of scaled game time.
  float time = 0;
};

}  // namespace shift::game

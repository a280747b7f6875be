#pragma once
// BikeTrigger: its process-wide state. Statics start at zero when the process starts, and no
// scene load resets them.
#include "platform/scene/Object.h"

namespace shift::game {

class BikeTrigger : public platform::Behaviour {
  SHIFT_CLASS(BikeTrigger, platform::Behaviour)

 public:
  // The player is riding the bike.
  static inline bool isbikeride = false;
};

}  // namespace shift::game

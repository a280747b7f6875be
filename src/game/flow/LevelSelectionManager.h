#pragma once
// LevelSelectionManager: its process-wide state. Statics start at zero when the process starts, and no
// scene load resets them.
#include "platform/scene/Object.h"

namespace shift::game {

class LevelSelectionManager : public platform::Behaviour {
  SHIFT_CLASS(LevelSelectionManager, platform::Behaviour)

 public:
  // The current level, 1 to 10 (0 until a level is chosen).
  static inline int levelnumber = 0;
};

}  // namespace shift::game

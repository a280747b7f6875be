#pragma once
// PlayerSelectionTranformation: its process-wide state. Statics start at zero when the process starts, and no
// scene load resets them.
#include "platform/scene/Object.h"

namespace shift::game {

class PlayerSelectionTranformation : public platform::Behaviour {
  SHIFT_CLASS(PlayerSelectionTranformation, platform::Behaviour)

 public:
  // Copy of the stored "PlayerCash", refreshed every frame on the selection screen.
  static inline int PlayerCash = 0;
};

}  // namespace shift::game

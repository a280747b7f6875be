#pragma once
// DefaultLevelNumber: for scenes a player may open without the level selection (the vehicle test
// lot): when no level has been chosen yet (the process-wide level number is outside 1..10), it
// picks `level` on waking, so the level rules of the vehicles find an entry. A chosen level is
// left as it is.
#include "platform/scene/Object.h"

namespace shift::game {

class DefaultLevelNumber : public platform::Behaviour {
  SHIFT_CLASS(DefaultLevelNumber, platform::Behaviour)

 public:
  int level = 1;  // the level played when none was chosen

  void Awake() override;
};

}  // namespace shift::game

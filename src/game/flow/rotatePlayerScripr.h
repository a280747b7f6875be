#pragma once
// rotatePlayerScripr: the turntable. Turns its object 1 degree a frame about its own z axis, by
// frame rather than by time, so it keeps turning while the game's time stands still.
#include "platform/scene/Object.h"

namespace shift::game {

class rotatePlayerScripr : public platform::Behaviour {
  SHIFT_CLASS(rotatePlayerScripr, platform::Behaviour)

 public:
  void Update() override;
};

}  // namespace shift::game

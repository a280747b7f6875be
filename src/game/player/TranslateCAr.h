#pragma once
// TranslateCAr: pushes its object 0.1 units along its own forward axis every frame. The step is
// per frame, not per second, so the speed follows the frame rate (6 units/s at 60 frames/s).
#include "platform/scene/Object.h"

namespace shift::game {

class TranslateCAr : public platform::Behaviour {
  SHIFT_CLASS(TranslateCAr, platform::Behaviour)

 public:
  void Update() override;
};

}  // namespace shift::game

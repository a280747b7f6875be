#pragma once
// DontDestroy: keeps its scene object, with its children, across scene loads. Loading the scene
// that holds it again adds another copy.
#include "platform/scene/Object.h"

namespace shift::game {

class DontDestroy : public platform::Behaviour {
  SHIFT_CLASS(DontDestroy, platform::Behaviour)

 public:
  void Start() override;
};

}  // namespace shift::game

#pragma once
// LoadExamples: a button's way to load a scene by its name.
#include <string>

#include "platform/scene/Object.h"

namespace shift::game {

class LoadExamples : public platform::Behaviour {
  SHIFT_CLASS(LoadExamples, platform::Behaviour)

 public:
  // Loads the scene named level in place of the current one (at the start of the next frame).
  void LoadExample(std::string level);
};

}  // namespace shift::game

#pragma once
// UICompatibility: a button or toggle that switches the touch-gesture layer between leaving
// touches over the user interface to it (true) and treating every touch as a gesture (false).
#include "platform/scene/Object.h"

namespace shift::game {

class UICompatibility : public platform::Behaviour {
  SHIFT_CLASS(UICompatibility, platform::Behaviour)

 public:
  // Sets the gesture layer's user-interface mode; nothing happens when the scene has none.
  void SetCompatibility(bool value);
};

}  // namespace shift::game

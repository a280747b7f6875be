#pragma once
// QuitApplication: a button's way to quit the game.
#include "platform/scene/Object.h"

namespace shift::game {

class QuitApplication : public platform::Behaviour {
  SHIFT_CLASS(QuitApplication, platform::Behaviour)

 public:
  // Ends the frame loop after this frame; the saved store is committed on the way out.
  void Quit();
};

}  // namespace shift::game

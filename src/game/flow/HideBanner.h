#pragma once
// HideBanner: takes the advertising banner down when its scene starts. The main menu's banner is
// meant for the menus; a scene reached straight from the menu without the loading screen (which
// hides it for the levels) would otherwise play under it, its top row covered.
#include "platform/scene/Object.h"

namespace shift::game {

class HideBanner : public platform::Behaviour {
  SHIFT_CLASS(HideBanner, platform::Behaviour)

 public:
  // Hides the banner; nothing when none is shown.
  void Start() override;
};

}  // namespace shift::game

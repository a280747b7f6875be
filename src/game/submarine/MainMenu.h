#pragma once
// MainMenu: the submarine mode's menu: play the mode, back to the game's main menu, the game's
// store page (through the address check: only http and https addresses are opened), quit.
#include <string>

#include "platform/scene/Object.h"

namespace shift::game {

class MainMenu : public platform::Behaviour {
  SHIFT_CLASS(MainMenu, platform::Behaviour)

 public:
  std::string storePageURL;  // the game's page in the app store, a setting of the build

  // Loads "Submarine".
  void PlayGame();
  // Loads "MainMenu".
  void BackToMain();
  // Opens storePageURL.
  void FeedBack();
  // Quits the application.
  void ExitGame();
};

}  // namespace shift::game

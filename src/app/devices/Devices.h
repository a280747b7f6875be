#pragma once
// Turns SDL's events into the input state's reports: the mouse as finger 0, real touches as
// fingers 1 and up, keys, and game controllers with hot-plug.
#include <SDL.h>

#include <vector>

namespace shift::app {

class Devices {
 public:
  // Opens the game-controller subsystem and every controller already plugged in.
  Devices();
  ~Devices();
  Devices(const Devices&) = delete;
  Devices& operator=(const Devices&) = delete;

  // Reports one event; windowWidth/Height are the window's size in screen points.
  void handle(const SDL_Event& event, int windowWidth, int windowHeight);

 private:
  void openController(int deviceIndex);
  std::vector<SDL_GameController*> controllers_;
  bool subsystem_ = false;
};

}  // namespace shift::app

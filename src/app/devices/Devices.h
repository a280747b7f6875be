#pragma once
// Turns SDL's events into the input state's reports: the mouse as finger 0, real touches as
// fingers 1 and up, keys, and game controllers with hot-plug. The game-controller subsystem
// needs no window, so headless runs have controllers too; they take only virtual ones
// (VirtualPad), so a pad on the machine running the tests cannot change their results.
#include <SDL.h>

#include <vector>

namespace shift::app {

class Devices {
 public:
  // Opens the game-controller subsystem and every controller already plugged in (only virtual
  // ones when virtualOnly).
  explicit Devices(bool virtualOnly = false);
  ~Devices();
  Devices(const Devices&) = delete;
  Devices& operator=(const Devices&) = delete;

  // Reports one event; windowWidth/Height are the window's size in screen points.
  void handle(const SDL_Event& event, int windowWidth, int windowHeight);
  // True when the game-controller subsystem is up.
  bool running() const { return subsystem_; }
  // Number of controllers open.
  size_t controllerCount() const { return controllers_.size(); }

 private:
  void openController(int deviceIndex);
  void closeController(SDL_JoystickID id);
  std::vector<SDL_GameController*> controllers_;
  bool subsystem_ = false;
  bool virtualOnly_ = false;
};

}  // namespace shift::app

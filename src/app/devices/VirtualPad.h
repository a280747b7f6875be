#pragma once
// A game controller that exists only in this process: SDL's virtual joystick with the standard
// controller layout (fifteen buttons, two sticks, two triggers). SDL reports it like a pad on
// a cable, plugging and unplugging included, so whatever opens controllers (Devices) takes it
// for a real one. Scripts and tests drive the game's gamepad path with it, without hardware.
//
// Buttons and axes go by SDL's own controller names ("a", "b", "x", "y", "back", "start",
// "leftshoulder", "rightshoulder", "leftstick", "rightstick", "dpup", "dpdown", "dpleft",
// "dpright"; "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"). Stick values
// run -1..1 with y positive down, as SDL counts them; triggers 0..1. What is set reaches the
// event queue at the next event pump, like a real pad's report.
#include <SDL.h>

#include <string>
#include <string_view>

namespace shift::app {

class VirtualPad {
 public:
  VirtualPad() = default;
  // Unplugs the pad if it is plugged in.
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Plugs the pad in (the joystick subsystem must be up); false with the reason when SDL refuses.
  // Plugging a pad that is in already does nothing and succeeds.
  bool plug(std::string& outError);
  // Unplugs the pad: SDL reports it removed; its buttons and sticks are let go. Does nothing when out.
  void unplug();
  bool plugged() const { return joystick_ != nullptr; }

  // Presses or releases a button; false with the reason when the pad is out.
  bool setButton(SDL_GameControllerButton button, bool down, std::string& outError);
  // Moves a stick (-1..1) or a trigger (0..1); values beyond are clamped. False when the pad is out.
  bool setAxis(SDL_GameControllerAxis axis, float value, std::string& outError);

  // The button or axis SDL names so; SDL_CONTROLLER_BUTTON_INVALID / AXIS_INVALID for other names.
  static SDL_GameControllerButton buttonNamed(std::string_view name);
  static SDL_GameControllerAxis axisNamed(std::string_view name);
  static bool isTrigger(SDL_GameControllerAxis axis);

  // The name the pad reports.
  static constexpr const char* kName = "Shift City virtual pad";

 private:
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

}  // namespace shift::app

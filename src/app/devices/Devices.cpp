/*
 * Translates SDL events into InputFeed reports and keeps the list of open game controllers. Each
 * event goes through handle, which converts positions to game pixels, maps SDL's key, axis and
 * button codes through the small lookup functions, and drops what has no counterpart. Controllers
 * are opened both by the constructor and by added events, so openController has to recognise a pad
 * it already holds. Every open pad feeds the same single gamepad state, and closing one resets
 * that state before the pads still in turn it on again.
 */
#include "app/devices/Devices.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"

namespace shift::app {
using namespace shift::platform;

namespace {

// Letters, digits and function keys are mapped by their distance from the first of the run, so
// SDLK_c becomes KeyCode::A + 2. This needs KeyCode to list A to Z, Alpha0 to Alpha9 and F1 to F12
// without gaps and in order. Other keys need a case of their own, or they come out as None and
// handle drops them.
KeyCode keyOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

// On false, out is not written, so the caller must test the result before it reads the axis.
bool axisOf(Uint8 a, GamepadAxis& out) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = GamepadAxis::LeftX; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: out = GamepadAxis::LeftY; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: out = GamepadAxis::RightX; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: out = GamepadAxis::RightY; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = GamepadAxis::LeftTrigger; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = GamepadAxis::RightTrigger; return true;
    default: return false;
  }
}

// Buttons are named by their place on the pad, so SDL's A is South whatever is printed on it.
// Buttons without a case, such as the guide button, give false and are ignored.
bool buttonOf(Uint8 b, GamepadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
    case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
    case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DPadRight; return true;
    default: return false;
  }
}

}  // namespace

Devices::Devices(bool virtualOnly) : virtualOnly_(virtualOnly) {
  // SDL drops a pad's reports while no window of ours has the focus; an offscreen window never
  // gets it, and a headless run has nobody to look away.
  if (virtualOnly) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // SDL counts the users of a subsystem, so each successful start needs exactly one quit;
  // subsystem_ records whether the destructor owes it.
  subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!subsystem_) {
    Log::info("No game controllers: {}", SDL_GetError());
    return;
  }
  // These indices are only good for this pass: SDL renumbers devices as they come and go, so what
  // is kept is the opened handle.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
}

Devices::~Devices() {
  // The handles are closed while the subsystem is still up; they belong to it and must not be used
  // after it quits.
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Takes a device index, as the added event carries, and not an instance ID. Joysticks that SDL has
// no controller mapping for are passed over, and so are physical pads when virtualOnly_ is set.
void Devices::openController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (virtualOnly_ && !SDL_JoystickIsVirtual(deviceIndex)) return;
  // SDL also sends an added event for each pad that was in when the subsystem started, which
  // the constructor has opened already.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // Compares instance IDs because they stay with a pad as long as it is plugged in, while its
  // index may change. A second entry for the same pad would keep controllers_ from becoming empty
  // when it is pulled out.
  for (SDL_GameController* open : controllers_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) return;
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
    controllers_.push_back(c);
    Log::info("Game controller connected: {}", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed");
    InputFeed::setGamepadConnected(true);
  }
}

// Takes an instance ID, as the removed event carries. A pad that was never opened, such as a
// physical one in a virtualOnly run, is not found and changes nothing.
void Devices::closeController(SDL_JoystickID id) {
  auto it = std::find_if(controllers_.begin(), controllers_.end(), [id](SDL_GameController* c) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
  });
  if (it == controllers_.end()) return;
  SDL_GameControllerClose(*it);
  controllers_.erase(it);
  Log::info("Game controller disconnected");
  // The pad's buttons and sticks are let go with it; another pad still in keeps the gamepad on.
  InputFeed::setGamepadConnected(false);
  if (!controllers_.empty()) InputFeed::setGamepadConnected(true);
}

void Devices::handle(const SDL_Event& e, int windowWidth, int windowHeight) {
  // The input counts pixels of the game's screen from the bottom-left; SDL from the top-left
  // of the window, whose size may differ from the drawable's.
  const float sx = windowWidth > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(windowWidth) : 1.0f;
  // With a 1280x720 window and a 2560x1440 game screen both scales are 2, so a click at y = 100
  // becomes 1440 - 200 = 1240. A window size of zero falls back to a scale of 1 rather than
  // dividing by it.
  const float sy = windowHeight > 0 ? static_cast<float>(Screen::height()) / static_cast<float>(windowHeight) : 1.0f;
  auto gameX = [&](float x) { return x * sx; };
  auto gameY = [&](float y) { return static_cast<float>(Screen::height()) - y * sy; };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as fingers too
      InputFeed::mouseMove(gameX(static_cast<float>(e.motion.x)), gameY(static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (button < 0) break;
      // The position is reported before the button, so the press or release counts where it
      // happened even if no motion event came first.
      InputFeed::mouseMove(gameX(static_cast<float>(e.button.x)), gameY(static_cast<float>(e.button.y)));
      InputFeed::mouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger 0 is the mouse; real fingers count from 1.
      int id = 1 + static_cast<int>(e.tfinger.fingerId % 1000);
      // SDL gives finger positions as fractions from 0 to 1 of the window, so the window's size
      // plays no part here: y = 0.25 on a screen 720 high becomes 540.
      float x = e.tfinger.x * static_cast<float>(Screen::width());
      float y = static_cast<float>(Screen::height()) * (1.0f - e.tfinger.y);
      if (e.type == SDL_FINGERDOWN) InputFeed::pointerDown(id, x, y);
      else if (e.type == SDL_FINGERMOTION) InputFeed::pointerMove(id, x, y);
      else InputFeed::pointerUp(id, x, y);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key sends further key-down events marked as repeats; only the first press and the
      // release are passed on.
      if (e.key.repeat) break;
      KeyCode k = keyOf(e.key.keysym.sym);
      if (k != KeyCode::None) InputFeed::key(k, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // The which field means different things in these two events: a device index when a pad is
      // added, an instance ID when it is removed. Swapping them would open or close the wrong pad.
      openController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      closeController(e.cdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      GamepadAxis a;
      if (!axisOf(e.caxis.axis, a)) break;
      // SDL's range is -32768 to 32767, so the lowest value divides to slightly below -1 and, once
      // negated for a y axis, slightly above 1. The clamp below brings both back into range.
      float v = static_cast<float>(e.caxis.value) / 32767.0f;
      // SDL's sticks point down for positive y; ours point up.
      if (a == GamepadAxis::LeftY || a == GamepadAxis::RightY) v = -v;
      InputFeed::setGamepadAxis(a, std::clamp(v, -1.0f, 1.0f));
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      GamepadButton b;
      if (buttonOf(e.cbutton.button, b)) InputFeed::setGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

}  // namespace shift::app

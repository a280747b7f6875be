/*
 * Plugs a software game controller into SDL, so that its presses and axis moves arrive as ordinary
 * controller events. The joystick subsystem must be running before plug is called; setButton and
 * setAxis fail with a reason until plug has succeeded. joystick_ marks the plugged state and id_
 * finds the device again for unplug, which the destructor also runs.
 */
#include "app/devices/VirtualPad.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace shift::app {
namespace {

// The buttons and axes of the standard layout; the virtual joystick numbers them in this order,
// so a joystick button's index is the controller button's value.
constexpr int kButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
// Six axes, two for each stick and one for each trigger, which makes the axis mask in plug 0x3F.
constexpr int kAxes = SDL_CONTROLLER_AXIS_MAX;

// Gives the device's present index, or -1 when it is gone. The index is looked up when needed
// because it shifts as other devices come and go.
int deviceIndexOf(SDL_JoystickID id) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
  return -1;
}

}  // namespace

VirtualPad::~VirtualPad() { unplug(); }

bool VirtualPad::plug(std::string& outError) {
  // Plugging twice keeps the first pad and its state.
  if (joystick_) return true;
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) {
    outError = "the joystick subsystem is not running";
    return false;
  }
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = kAxes;
  desc.nbuttons = kButtons;
  desc.button_mask = (1u << kButtons) - 1;
  desc.axis_mask = (1u << kAxes) - 1;
  desc.name = kName;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    outError = std::string("SDL refused the virtual pad: ") + SDL_GetError();
    return false;
  }
  joystick_ = SDL_JoystickOpen(index);
  if (!joystick_) {
    outError = std::string("the virtual pad cannot be opened: ") + SDL_GetError();
    // The device is already attached at this point, so a failed open has to detach it or a pad
    // nobody holds would stay behind.
    SDL_JoystickDetachVirtual(index);
    return false;
  }
  id_ = SDL_JoystickInstanceID(joystick_);
  // Triggers rest at the bottom of the joystick's range, which a controller reads as released.
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
  return true;
}

void VirtualPad::unplug() {
  if (!joystick_) return;
  // Looked up before id_ is cleared, since detaching needs an index and the ID is the only way to
  // find it.
  const int index = deviceIndexOf(id_);
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  id_ = -1;
  if (index >= 0) SDL_JoystickDetachVirtual(index);
}

bool VirtualPad::setButton(SDL_GameControllerButton button, bool down, std::string& outError) {
  if (!joystick_) {
    outError = "the pad is not plugged in (pad plug)";
    return false;
  }
  if (button < 0 || button >= kButtons) {
    outError = "no such button on the pad";
    return false;
  }
  SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
  return true;
}

// Out-of-range values are clamped, not refused. A trigger goes from 0 at -32768 to 1 at 32767, and
// a stick at 0.5 becomes 16384. Stick directions are SDL's, so positive y points down.
bool VirtualPad::setAxis(SDL_GameControllerAxis axis, float value, std::string& outError) {
  if (!joystick_) {
    outError = "the pad is not plugged in (pad plug)";
    return false;
  }
  if (axis < 0 || axis >= kAxes) {
    outError = "no such axis on the pad";
    return false;
  }
  Sint16 raw = 0;
  if (isTrigger(axis)) {
    // The joystick's whole range is the trigger's travel.
    const float t = std::clamp(value, 0.0f, 1.0f);
    raw = static_cast<Sint16>(std::lround(SDL_JOYSTICK_AXIS_MIN + t * (SDL_JOYSTICK_AXIS_MAX - SDL_JOYSTICK_AXIS_MIN)));
  } else {
    raw = static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * SDL_JOYSTICK_AXIS_MAX));
  }
  SDL_JoystickSetVirtualAxis(joystick_, axis, raw);
  return true;
}

SDL_GameControllerButton VirtualPad::buttonNamed(std::string_view name) {
  // SDL wants a null-terminated string, which a string_view does not promise.
  const std::string n(name);
  SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(n.c_str());
  // SDL also knows the extra buttons of some pads (paddles, touchpad); the standard pad has none.
  return b >= kButtons ? SDL_CONTROLLER_BUTTON_INVALID : b;
}

SDL_GameControllerAxis VirtualPad::axisNamed(std::string_view name) {
  const std::string n(name);
  // An unknown name gives SDL_CONTROLLER_AXIS_INVALID, which is negative and so is refused by
  // setAxis.
  return SDL_GameControllerGetAxisFromString(n.c_str());
}

bool VirtualPad::isTrigger(SDL_GameControllerAxis axis) {
  return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

}  // namespace shift::app

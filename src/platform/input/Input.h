#pragma once
// Process-wide input state for the behaviours: touches, mouse, keys, named axes and
// buttons, gamepad and device tilt. The device layer (the app, automation scripts,
// tests) reports what happened through InputFeed at any time; at the input step of
// each frame (InputModule) the reports become this frame's state: touch phases,
// keys and buttons that went down or up in this frame, held states.
//
// Coordinates are screen pixels with the origin at the bottom-left corner, y up.
// The mouse's left button is finger 0: pressing it starts touch 0, so code that
// reads touches works with a mouse and code that reads the mouse works on a phone.
//
// Named axes and buttons ("Horizontal", "Vertical", "Jump", "Throttle", "Fire1",
// "Submit", "Cancel"): an on-screen control may register a virtual axis or button
// under a name; while registered and non-zero (held) it is what the name reads;
// otherwise the name reads the actions of the action table (Actions.h) it stands for, which
// the player may rebind; their defaults:
//   Horizontal  walk-left / walk-right: left/right arrows, A/D, left stick x, d-pad left/right
//   Vertical    walk-back / walk-forward: down/up arrows, S/W, left stick y (up positive), d-pad
//   Jump        jump: Space, J, gamepad south button
//   Throttle    throttle-astern / throttle-ahead: Q / E, gamepad left / right trigger
//   Fire1       fire: F, left Ctrl, gamepad west button
//   Submit      submit: Return, keypad Enter, south button;  Cancel: cancel: Escape, east button
// getAxis smooths the keyboard part (3 units per second toward the keys, snapping to 0
// on reversal); getAxisRaw does not. Gamepad sticks and triggers pass their dead zone and
// sensitivity (PadResponse): a stick's zone is a circle (a stick resting off centre reads 0
// on both axes), the rest is rescaled to 0..1, multiplied by the sensitivity and capped at 1.
// A name nothing answers to reads 0 / not held.
//
// Tilt: acceleration() is the device's acceleration in g. Until the device layer feeds
// a sensor value, it is derived from the keyboard and gamepad: x = "Horizontal",
// y = "Vertical" (both without their virtual axes), z = -1 (lying flat).
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace shift::platform {

// Which kind of device the player used last (see lastDevice).
enum class InputDevice { KeyboardMouse, Gamepad };

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class GamepadButton {
  South, East, West, North, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick,
  DPadUp, DPadDown, DPadLeft, DPadRight, Count
};

// How sticks and triggers answer: the dead zone (a fraction of full travel that reads 0) and
// the sensitivity (a factor on what is left; above 1 full output comes before full travel).
struct PadResponse {
  static constexpr float kMaxDeadZone = 0.9f;
  static constexpr float kMinSensitivity = 0.25f;
  static constexpr float kMaxSensitivity = 4.0f;
  // Worn sticks rest up to about 0.15 off centre; 0.2 keeps them from creeping.
  float stickDeadZone = 0.2f;
  float triggerDeadZone = 0.1f;
  float stickSensitivity = 1.0f;
  float triggerSensitivity = 1.0f;

  // This response with each value moved into its range.
  PadResponse clamped() const;
};

// A value published under an axis name by an on-screen control.
class VirtualAxis {
 public:
  explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // Publishes a value (on-screen controls keep it in [-1, 1]).
  void update(float value) { value_ = value; }
  float value() const { return value_; }

 private:
  std::string name_;
  float value_ = 0;
};

// A button published under a name by an on-screen control.
class VirtualButton {
 public:
  explicit VirtualButton(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // The control was pressed: held from now on, down until the next input step.
  void pressed();
  // The control was released: not held, up until the next input step.
  void released();
  bool held() const { return held_; }
  bool down() const { return down_; }
  bool up() const { return up_; }
  // Clears the down/up flags (input step).
  void beginFrame() { down_ = up_ = false; }

 private:
  std::string name_;
  bool held_ = false, down_ = false, up_ = false;
};

class Input {
 public:
  // --- touches and mouse ---
  // Number of fingers on the screen this frame (ended and cancelled ones included, for one frame).
  static int touchCount();
  // Touch i of this frame; throws IndexOutOfRange when i is outside [0, touchCount).
  static const Touch& getTouch(int i);
  // Every touch of this frame.
  static std::span<const Touch> touches();
  // The touch with this finger id this frame, or nullptr.
  static const Touch* findTouch(int fingerId);
  // Mouse (or finger 0) position in screen pixels, z = 0.
  static Vec3 mousePosition();
  // Button 0 (left, finger 0), 1 (right), 2 (middle) held; other buttons read false.
  static bool getMouseButton(int button);
  // The button went down in this frame.
  static bool getMouseButtonDown(int button);
  // The button went up in this frame.
  static bool getMouseButtonUp(int button);
  // True when the device has a touch screen or a mouse (the device layer says; default true).
  static bool pointerPresent();
  // True once a mouse has reported where it is (fingers never do): only then does a pointer hover.
  static bool mouseHovers();

  // --- keys ---
  // Key held now.
  static bool getKey(KeyCode key);
  // Key went down in this frame.
  static bool getKeyDown(KeyCode key);
  // Key went up in this frame.
  static bool getKeyUp(KeyCode key);
  // By name ("h", "space", "left shift"...); throws UnknownName for a name that is no key.
  static bool getKey(std::string_view name);
  static bool getKeyDown(std::string_view name);
  static bool getKeyUp(std::string_view name);
  static bool getKey(const char* name) { return getKey(std::string_view(name)); }
  static bool getKeyDown(const char* name) { return getKeyDown(std::string_view(name)); }
  static bool getKeyUp(const char* name) { return getKeyUp(std::string_view(name)); }
  // Some key is held / went down in this frame.
  static bool anyKey();
  static bool anyKeyDown();

  // --- named axes and buttons ---
  // Axis value in [-1, 1] (see the header comment for the sources); unknown names read 0.
  static float getAxis(std::string_view name);
  // Like getAxis without keyboard smoothing.
  static float getAxisRaw(std::string_view name);
  // Named button held; unknown names read false.
  static bool getButton(std::string_view name);
  // Named button went down / up in this frame.
  static bool getButtonDown(std::string_view name);
  static bool getButtonUp(std::string_view name);
  // Registers a virtual axis; the newest registration of a name wins until unregistered.
  static VirtualAxis& registerVirtualAxis(std::string name);
  // Removes a registration; an axis that is not registered is ignored.
  static void unregisterVirtualAxis(const VirtualAxis* axis);
  // The newest virtual axis of this name, or nullptr.
  static VirtualAxis* findVirtualAxis(std::string_view name);
  // Registers a virtual button; the newest registration of a name wins until unregistered.
  static VirtualButton& registerVirtualButton(std::string name);
  // Removes a registration; a button that is not registered is ignored.
  static void unregisterVirtualButton(const VirtualButton* button);
  // The newest virtual button of this name, or nullptr.
  static VirtualButton* findVirtualButton(std::string_view name);

  // --- gamepad ---
  static bool gamepadConnected();
  // The device of the player's last press: a key, mouse button or finger going down, or a pad
  // button going down or a stick or trigger crossing half way (the keyboard wins a tie).
  static InputDevice lastDevice();
  // Stick or trigger after the dead zone and sensitivity (sticks -1..1 with up positive, triggers 0..1); 0 unplugged.
  static float gamepadAxis(GamepadAxis axis);
  // Stick or trigger as the pad reports it, before the dead zone; 0 unplugged.
  static float gamepadAxisRaw(GamepadAxis axis);
  // Button held now; false unplugged.
  static bool gamepadButton(GamepadButton button);
  // Button went down / up in this frame (unplugging a pad with a button held reports it up).
  static bool gamepadButtonDown(GamepadButton button);
  static bool gamepadButtonUp(GamepadButton button);
  // The sticks' dead zone.
  static float gamepadDeadZone();
  // Sets the sticks' dead zone, clamped to [0, PadResponse::kMaxDeadZone].
  static void setGamepadDeadZone(float deadZone);
  // The dead zones and sensitivities in force.
  static PadResponse padResponse();
  // Sets them, each clamped to its range (dead zones 0..kMaxDeadZone, sensitivities kMin..kMaxSensitivity).
  static void setPadResponse(const PadResponse& response);

  // --- tilt ---
  // Acceleration of the device in g (see the header comment for the desktop fallback).
  static Vec3 acceleration();

  // --- the user interface's view of touches ---
  // Marks whether a finger went down over a raycast target of the user interface (set by the event system).
  static void setTouchOverUi(int fingerId, bool overUi);
  // True when that finger went down over the user interface.
  static bool isTouchOverUi(int fingerId);

  // --- frame ---
  // Turns the reports since the last call into this frame's state; dt in real seconds smooths axes.
  static void beginFrame(float dt);
  // Forgets everything: held keys, touches, reports, virtual axes and buttons, gamepad, tilt.
  static void reset();
};

// What the device layer reports. Every call may come at any time between frames;
// the next Input::beginFrame applies them in order.
class InputFeed {
 public:
  // A finger went down / moved / went up / was cancelled (fingerId >= 0; 0 is also the mouse's left button).
  static void pointerDown(int fingerId, float x, float y);
  static void pointerMove(int fingerId, float x, float y);
  static void pointerUp(int fingerId, float x, float y);
  static void pointerCancel(int fingerId);
  // The mouse moved (drags finger 0 while the left button is held).
  static void mouseMove(float x, float y);
  // A mouse button went down or up at the current mouse position (0 left = finger 0, 1 right, 2 middle).
  static void mouseButton(int button, bool down);
  // A key went down or up.
  static void key(KeyCode key, bool down);
  // By name; returns false (and logs) for a name that is no key.
  static bool key(std::string_view name, bool down);
  // A gamepad was plugged in or out (out releases its buttons and centres its axes).
  static void setGamepadConnected(bool connected);
  // Raw stick (-1..1, up positive) or trigger (0..1) value.
  static void setGamepadAxis(GamepadAxis axis, float value);
  static void setGamepadButton(GamepadButton button, bool down);
  // A tilt sensor reading in g; from the first call on acceleration() reports these.
  static void setAcceleration(const Vec3& g);
  // Whether the device has a touch screen or a mouse.
  static void setPointerPresent(bool present);
};

}  // namespace shift::platform

#pragma once
// FireTrigger: the fire keys and a held fire button, for the guns that fire on every press.
// A press fires at once (the "fire" action going down, read as the "Fire1" button: F, Left Ctrl
// or the gamepad's west button unless the player bound others; a finger on the on-screen button
// fires through the button's own press binding). While a key or the button
// stays held the gun fires again every `interval` seconds of game time, the first repeat one
// interval after the press, so holding fire is a steady stream instead of one shot. Letting go
// starts the count again; with the time scale at 0 (pause) nothing repeats.
//
// Kept per gun (a plain member, not a behaviour); reading allocates nothing.
namespace shift::platform {
class SceneObject;
}

namespace shift::game {

class FireTrigger {
 public:
  // The gun's rate while held: four shots a second.
  static constexpr float kDefaultInterval = 0.25f;

  // A fire key went down in this frame.
  static bool keyPressed();
  // A fire key is held now.
  static bool keyHeld();
  // The on-screen fire button `button` is held by a finger (false without a control on it).
  static bool buttonHeld(const platform::SceneObject& button);

  // Call once a frame: true when the gun fires this frame, given whether a press began this
  // frame and whether anything (a key or the button) is held.
  bool due(bool pressedNow, bool held, float interval);

 private:
  float sinceShot_ = 0;
};

}  // namespace shift::game

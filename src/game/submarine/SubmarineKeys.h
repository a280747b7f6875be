#pragma once
// SubmarineKeys: the keyboard and the gamepad as a second pair of hands on the submarine's
// on-screen controls. Each key presses the control a finger would, through the control itself
// (a HoldButton's press and release, a Button's click), so a hidden or disabled control does
// nothing by key either. The keys are the actions of game/state/GameActions (the player may
// rebind them); their defaults:
//
//   climb / dive        W or Up / S or Down, gamepad left stick up / down, d-pad up / down
//   turn left / right   A or Left / D or Right, gamepad left stick, d-pad left / right
//   throttle            Q (reverse) / E (forward), gamepad triggers: the axis "Throttle" itself
//   fire                Space or Left Ctrl, gamepad south or west button
//   switch weapon       Tab, gamepad north button
//   repair (held)       R, gamepad east button: a touch held in the middle of the repair area
//   multiple torpedoes  1, gamepad left shoulder;  guided torpedoes  2, gamepad right shoulder
//   hull armour         3, gamepad right stick press
//   precision aim       Z, gamepad left stick press
//   pause               P or Escape, gamepad start;  upgrades  U, gamepad back
//
// Controls act on key edges only, so a key that is not touched never overrides a finger.
#include "platform/scene/Object.h"

namespace shift::platform {
class Button;
class HoldButton;
}  // namespace shift::platform

namespace shift::game {

class LeakController;

class SubmarineKeys : public platform::Behaviour {
  SHIFT_CLASS(SubmarineKeys, platform::Behaviour)

 public:
  platform::Ref<platform::HoldButton> climb, dive, turnLeft, turnRight, fire;
  platform::Ref<platform::Button> switchWeapon, multipleTorpedos, guidedTorpedos, armour, precision, pause,
      upgrades;
  platform::Ref<LeakController> leaks;  // the repair key holds a touch on its repair area

  void Update() override;

 private:
  enum Control { kClimb, kDive, kLeft, kRight, kFire, kRepair, kHeldCount };
  bool held_[kHeldCount] = {};
  static constexpr int kClickCount = 7;
  bool clickHeld_[kClickCount] = {};
};

}  // namespace shift::game

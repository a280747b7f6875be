#pragma once
// Puts the bindings in force into a text label: its `pattern` is the label's text with action
// ids in braces ("TO CAR  [{transform}]"), each replaced by what the action answers to on the
// device the player used last: its first key ("T") or, after a gamepad press, its first pad
// input ("RB"); "-" when nothing is bound there. Several ids joined by "/" name one control
// ("{walk-forward/walk-left/walk-back/walk-right}"): single letters run together ("WASD"), labels
// that begin alike say it once ("Left stick"), others are joined by spaces. The label follows a
// rebinding, a change of device or of the pattern from the next frame; an unknown id stays as written, logged once.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/Input.h"
#include "platform/scene/Object.h"

namespace shift::platform {

class Text;

class BindingText : public Behaviour {
  SHIFT_CLASS(BindingText, Behaviour)

 public:
  std::string pattern;  // the text, with {action} where a binding goes

  void OnEnable() override;
  void Update() override;

  // The pattern with its bindings for the keyboard (gamepad false) or the gamepad.
  static std::string resolve(std::string_view pattern, bool gamepad);

 private:
  void apply();
  std::uint64_t version_ = ~0ull;
  InputDevice device_ = InputDevice::KeyboardMouse;
  std::string shownPattern_;  // the pattern the text was made from, so a new one is seen
  bool warned_ = false;
};

}  // namespace shift::platform

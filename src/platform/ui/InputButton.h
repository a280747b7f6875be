#pragma once
// An on-screen control that presses a named input button, a key and/or an action while a finger
// holds it, so behaviours that poll Input (getButton("Jump"), getKeyDown(KeyCode::H))
// work the same from touch controls as from a keyboard. The virtual button is registered
// while the control is enabled. The key goes through the input feed, so it reads as down
// from the frame after the press.
#include <string>

#include "platform/ui/Selectable.h"

namespace shift::platform {

class VirtualButton;

class InputButton : public Selectable {
  SHIFT_CLASS(InputButton, Selectable)

 public:
  // Name of the virtual button to hold ("Jump"); empty for none.
  std::string buttonName;
  // Name of the key to hold ("h"); empty for none. An unknown name is logged when pressed.
  std::string keyName;
  // Id of the action to hold ("punch", see input/Actions.h), so the control follows a rebinding.
  std::string actionName;

  void onPointer(PointerEventType type, const PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void release();
  VirtualButton* button_ = nullptr;
  bool keyHeld_ = false;
  bool actionHeld_ = false;
};

}  // namespace shift::platform

#include "platform/ui/InputButton.h"

#include "platform/input/Input.h"
#include "platform/reflect/Reflect.h"

namespace shift::platform {

SHIFT_REGISTER(InputButton) {
  r.field<&InputButton::buttonName>("buttonName");
  r.field<&InputButton::keyName>("keyName");
}

void InputButton::OnEnable() {
  if (!buttonName.empty()) button_ = &Input::registerVirtualButton(buttonName);
}

void InputButton::OnDisable() {
  release();
  Input::unregisterVirtualButton(button_);
  button_ = nullptr;
  Selectable::OnDisable();
}

void InputButton::release() {
  if (button_) button_->released();
  if (keyHeld_) InputFeed::key(keyName, false);
  keyHeld_ = false;
}

void InputButton::onPointer(PointerEventType type, const PointerEventData& data) {
  Selectable::onPointer(type, data);
  if (type == PointerEventType::PointerDown && isInteractable()) {
    if (button_) button_->pressed();
    if (!keyName.empty()) keyHeld_ = InputFeed::key(keyName, true);
  } else if (type == PointerEventType::PointerUp) {
    release();
  }
}

}  // namespace shift::platform

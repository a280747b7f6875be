/*
 * Turns a finger's press on the control into a held virtual button, key and action, and lets go of
 * them when the finger lifts or the control is disabled. Both endings go through release.
 */
#include "platform/ui/InputButton.h"

#include "platform/input/Actions.h"
#include "platform/input/Input.h"
#include "platform/reflect/Reflect.h"

namespace shift::platform {

SHIFT_REGISTER(InputButton) {
  r.field<&InputButton::buttonName>("buttonName");
  r.field<&InputButton::keyName>("keyName");
  r.field<&InputButton::actionName>("actionName");
}

void InputButton::OnEnable() {
  if (!buttonName.empty()) button_ = &Input::registerVirtualButton(buttonName);
}

// Releases before unregistering, because release still uses button_.
void InputButton::OnDisable() {
  release();
  Input::unregisterVirtualButton(button_);
  button_ = nullptr;
  Selectable::OnDisable();
}

// The flags limit this to what was really pressed, so a second call sends no further key or action
// release.
void InputButton::release() {
  if (button_) button_->released();
  if (keyHeld_) InputFeed::key(keyName, false);
  keyHeld_ = false;
  if (actionHeld_) Actions::release(actionName);
  actionHeld_ = false;
}

void InputButton::onPointer(PointerEventType type, const PointerEventData& data) {
  Selectable::onPointer(type, data);
  if (type == PointerEventType::PointerDown && isInteractable()) {
    if (button_) button_->pressed();
    if (!keyName.empty()) keyHeld_ = InputFeed::key(keyName, true);
    if (!actionName.empty() && !actionHeld_) {
      Actions::press(actionName);
      actionHeld_ = true;
    }
  } else if (type == PointerEventType::PointerUp) {
    // Does not ask isInteractable, so a control switched off while held still lets go.
    release();
  }
}

}  // namespace shift::platform

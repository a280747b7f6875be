/*
 * Implements the pointer controls on top of Selectable, which tracks whether a finger holds the
 * control. Button and Toggle act on PointerClick and pass other events to the base, while
 * HoldButton replaces the base handling with its own press and release. Starting an action by
 * pointer depends on isInteractable; releasing does not. Actions reach the game through method
 * bindings, and for Button also through code listeners.
 */
#include "platform/ui/Selectable.h"

#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Bindings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace shift::platform {

SHIFT_REGISTER(Selectable) {
  r.field<&Selectable::interactable>("interactable");
  r.field<&Selectable::cancel>("cancel");
  r.field<&Selectable::focusWhilePlaying>("focusWhilePlaying");
  r.field<&Selectable::showsAction>("showsAction");
}

SHIFT_REGISTER(Button) {
  r.field<&Button::onClick>("onClick");
  r.method<&Button::click>("Click");
}

SHIFT_REGISTER(HoldButton) {
  r.field<&HoldButton::onPress>("onPress");
  r.field<&HoldButton::onRelease>("onRelease");
  r.method<&HoldButton::press>("Press");
  r.method<&HoldButton::release>("Release");
}

SHIFT_REGISTER(Toggle) {
  r.field<&Toggle::isOn>("isOn");
  r.field<&Toggle::graphic>("graphic");
  r.field<&Toggle::onValueChanged>("onValueChanged");
  r.method<&Toggle::setIsOn>("SetIsOn");
}

// Walks from the control's own object up to the root. One enabled CanvasGroup with interactable
// off is enough to refuse, and a group further up cannot turn it back on; disabled groups are
// passed over.
bool Selectable::isInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const Transform* t = &transform(); t; t = t->parent())
    for (auto& c : t->object().components()) {
      auto* g = componentAs<CanvasGroup>(c.get());
      if (g && g->enabled() && !g->interactable) return false;
    }
  return true;
}

bool Selectable::handlesPointer(PointerEventType type) const {
  return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp;
}

void Selectable::onPointer(PointerEventType type, const PointerEventData&) {
  if (type == PointerEventType::PointerDown) pressed_ = isInteractable();
  else if (type == PointerEventType::PointerUp) pressed_ = false;
}

// --- Button ---

bool Button::handlesPointer(PointerEventType type) const {
  return type == PointerEventType::PointerClick || Selectable::handlesPointer(type);
}

void Button::onPointer(PointerEventType type, const PointerEventData& data) {
  if (type == PointerEventType::PointerClick) click();
  else Selectable::onPointer(type, data);
}

void Button::click() {
  // Checked once, so a binding that makes the button non-interactable does not stop the listeners
  // of the same click.
  if (!isInteractable()) return;
  invokeBindings(*this, "onClick", onClick);
  for (size_t i = 0; i < listeners_.size(); ++i) {
    auto& f = listeners_[i];
    Scene::guarded(*this, "onClick", [&] { f(); });
  }
}

// --- HoldButton ---

void HoldButton::press() {
  // The pressed_ test gives one onPress per hold, even if press is called again.
  if (pressed_ || !isInteractable()) return;
  pressed_ = true;
  invokeBindings(*this, "onPress", onPress);
}

void HoldButton::release() {
  if (!pressed_) return;
  // Cleared before the bindings run, so a binding that calls release again finds nothing to do.
  pressed_ = false;
  invokeBindings(*this, "onRelease", onRelease);
}

// Leaves out Selectable::onPointer on purpose: it would set pressed_ first, and press would then
// return without calling onPress.
void HoldButton::onPointer(PointerEventType type, const PointerEventData&) {
  if (type == PointerEventType::PointerDown) press();
  else if (type == PointerEventType::PointerUp) release();
}

// --- Toggle ---

bool Toggle::handlesPointer(PointerEventType type) const {
  return type == PointerEventType::PointerClick || Selectable::handlesPointer(type);
}

void Toggle::onPointer(PointerEventType type, const PointerEventData& data) {
  if (type == PointerEventType::PointerClick) {
    if (isInteractable()) setIsOn(!isOn);
  } else {
    Selectable::onPointer(type, data);
  }
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn = on;
  // The state is kept even when no graphic is set.
  if (Graphic* g = graphic.getOrNull()) g->setEnabled(on);
}

void Toggle::setIsOn(bool on) {
  // Setting the current value again does nothing, so a binding that sets the same state back does
  // not loop.
  if (on == isOn) return;
  // State and graphic change before the bindings run, so these already see the new value.
  setIsOnWithoutNotify(on);
  invokeBindings(*this, "onValueChanged", onValueChanged, Arg(on));
}

// Brings the graphic in line with the isOn that was loaded, without reporting it as a change.
void Toggle::Awake() { setIsOnWithoutNotify(isOn); }

}  // namespace shift::platform

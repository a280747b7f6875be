#pragma once
// Controls the pointer operates: the base Selectable (interactable switch, pressed
// state), Button (on-click bindings), HoldButton (press and release bindings for
// held controls such as pedals) and Toggle (an on/off switch with a change binding).
// A control ignores the pointer while it is not interactable, which also holds when
// a CanvasGroup above it has interactable off; it still catches the events, so they do
// not reach controls behind or above it.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/List.h"
#include "platform/reflect/Binding.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvents.h"

namespace shift::platform {

class Graphic;

class Selectable : public Component, public PointerHandler {
  SHIFT_CLASS(Selectable, Component)

 public:
  // False: the control ignores the pointer.
  bool interactable = true;
  // An action (input/Actions.h) whose key or pad button presses what this control does: while it
  // is held the control looks held too, so the player sees which control a key works. "" none.
  std::string showsAction;
  // Esc and the pad's east button press the topmost reachable control marked so (FocusNavigation).
  bool cancel = false;
  // Takes the keyboard focus while a level runs, too (a card shown during play); see FocusNavigation.
  bool focusWhilePlaying = false;

  // interactable, enabled, and no CanvasGroup above turns interaction off.
  bool isInteractable() const;
  // True while a finger that went down on this control is held.
  bool isPressed() const { return pressed_; }

  bool handlesPointer(PointerEventType type) const override;
  void onPointer(PointerEventType type, const PointerEventData& data) override;
  void OnDisable() override { pressed_ = false; }

 protected:
  Selectable() = default;
  bool pressed_ = false;
};

class Button : public Selectable {
  SHIFT_CLASS(Button, Selectable)

 public:
  // Methods called, in order, on each click.
  List<MethodBinding> onClick;

  // Adds a code callback called after the bindings on each click.
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  // Clicks the button as the pointer would (nothing happens while it is not interactable).
  void click();

  bool handlesPointer(PointerEventType type) const override;
  void onPointer(PointerEventType type, const PointerEventData& data) override;

 private:
  std::vector<std::function<void()>> listeners_;
};

// A control that reports press and release separately (race pedal, steer buttons).
class HoldButton : public Selectable {
  SHIFT_CLASS(HoldButton, Selectable)

 public:
  // Called when a finger goes down on the control.
  List<MethodBinding> onPress;
  // Called when that finger goes up or is cancelled, wherever it is by then.
  List<MethodBinding> onRelease;

  // Presses (if interactable and not held) and releases the control as the pointer would.
  void press();
  void release();

  void onPointer(PointerEventType type, const PointerEventData& data) override;
};

class Toggle : public Selectable {
  SHIFT_CLASS(Toggle, Selectable)

 public:
  bool isOn = false;
  // Shown (enabled) exactly while the toggle is on; may be empty.
  Ref<Graphic> graphic;
  // Called with the new state when it changes (a bound method taking bool receives it).
  List<MethodBinding> onValueChanged;

  // Sets the state; a change updates the graphic and calls onValueChanged.
  void setIsOn(bool on);
  // Sets the state without calling onValueChanged.
  void setIsOnWithoutNotify(bool on);

  bool handlesPointer(PointerEventType type) const override;
  void onPointer(PointerEventType type, const PointerEventData& data) override;
  void Awake() override;
};

}  // namespace shift::platform

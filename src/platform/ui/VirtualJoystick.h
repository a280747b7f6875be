#pragma once
// An on-screen thumbstick: a finger (or the mouse, which is finger 0) that goes down on the
// control's rectangle takes it; while that finger is held, its offset from the rectangle's centre,
// divided by `range` and kept inside the unit circle, is published as two named virtual axes
// (by default "Horizontal" and "Vertical", right and up positive), so whatever reads those axes
// from the keyboard or a gamepad walks the same way by touch. The knob picture follows the finger
// within the range and springs back when it leaves.
//
// The axes are registered while the control is enabled. A released stick publishes 0, which lets
// the keyboard and gamepad speak for the names again. Deflections below `deadZone` read 0. The
// stick lets go by itself when its canvas layer is disabled or its finger disappears, so a layer
// switched off under a held finger never leaves a value behind.
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvents.h"

namespace shift::platform {

class RectTransform;
class VirtualAxis;

class VirtualJoystick : public Component, public PointerHandler {
  SHIFT_CLASS(VirtualJoystick, Component)

 public:
  std::string horizontalAxis = "Horizontal";  // axis fed with the sideways deflection; empty for none
  std::string verticalAxis = "Vertical";      // axis fed with the up-down deflection; empty for none
  float range = 80;                           // canvas units of finger travel for a full deflection
  float deadZone = 0.12f;                     // deflections shorter than this read 0
  Ref<RectTransform> knob;                    // the picture that follows the finger; may be empty
  Vec2 value{0};                              // the published deflection (read-only)
  bool held = false;                          // a finger holds the stick (read-only)
  int fingerId = -1;                          // that finger (read-only)

  // The deflection for a finger at `offset` canvas units from the centre: offset / range, shortened
  // to length 1 when longer and zero when shorter than deadZone. A non-positive range reads zero.
  static Vec2 deflection(Vec2 offset, float range, float deadZone);

  bool handlesPointer(PointerEventType type) const override;
  // Down takes the stick; Drag follows the finger; Up lets go.
  void onPointer(PointerEventType type, const PointerEventData& data) override;
  // Follows the holding finger every frame, and lets go when it or the layer is gone.
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  // Lets go: the axes and the knob go back to the centre.
  void release();

 private:
  void follow(Vec2 screen);
  void publish();
  bool layerShown() const;
  VirtualAxis* horizontal_ = nullptr;
  VirtualAxis* vertical_ = nullptr;
};

}  // namespace shift::platform

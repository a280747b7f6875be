/*
 * Turns the finger that holds the control into two axis values and a knob position. onPointer
 * takes and frees the stick, while Update reads the finger's touch directly, so the stick moves
 * before any drag threshold is passed. Both follow and release end in publish, which keeps the
 * axes and the knob in step with value.
 */
#include "platform/ui/VirtualJoystick.h"

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace shift::platform {

SHIFT_REGISTER(VirtualJoystick) {
  r.field<&VirtualJoystick::horizontalAxis>("horizontalAxis");
  r.field<&VirtualJoystick::verticalAxis>("verticalAxis");
  r.field<&VirtualJoystick::range>("range");
  r.field<&VirtualJoystick::deadZone>("deadZone");
  r.field<&VirtualJoystick::knob>("knob");
  r.field<&VirtualJoystick::value>("value", Access::ReadOnly);
  r.field<&VirtualJoystick::held>("held", Access::ReadOnly);
  r.field<&VirtualJoystick::fingerId>("fingerId", Access::ReadOnly);
  r.method<&VirtualJoystick::release>("release");
}

// With a range of 80, an offset of (40, 0) gives (0.5, 0), and (120, 160) has length 2.5 and is
// shortened to (0.6, 0.8). The dead zone is not subtracted, so the output steps from 0 straight to
// the deadZone length.
Vec2 VirtualJoystick::deflection(Vec2 offset, float range, float deadZone) {
  if (!(range > 0)) return Vec2(0);
  Vec2 v = offset / range;
  const float length = glm::length(v);
  // Written as a negation so that a NaN length also reads as zero.
  if (!(length >= deadZone) || length == 0) return Vec2(0);
  if (length > 1) v /= length;
  return v;
}

bool VirtualJoystick::handlesPointer(PointerEventType type) const {
  return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
         type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
         type == PointerEventType::EndDrag;
}

void VirtualJoystick::onPointer(PointerEventType type, const PointerEventData& data) {
  switch (type) {
    case PointerEventType::PointerDown:
      // A second finger on a held stick is ignored; the first one keeps it.
      if (held) return;
      held = true;
      fingerId = data.pointerId;
      follow(data.position);
      break;
    case PointerEventType::BeginDrag:
    case PointerEventType::Drag:
      if (held && data.pointerId == fingerId) follow(data.position);
      break;
    case PointerEventType::PointerUp:
    case PointerEventType::EndDrag:
      // A drag ends with both PointerUp and EndDrag. The first one releases, and the second finds
      // held false and does nothing.
      if (held && data.pointerId == fingerId) release();
      break;
    default:
      break;
  }
}

void VirtualJoystick::Update() {
  if (!held) return;
  const Touch* touch = Input::findTouch(fingerId);
  if (!layerShown() || !touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) {
    release();
    return;
  }
  follow(touch->position);
}

void VirtualJoystick::OnEnable() {
  // The names are read only here, so a changed name takes effect the next time the control is
  // enabled.
  if (!horizontalAxis.empty()) horizontal_ = &Input::registerVirtualAxis(horizontalAxis);
  if (!verticalAxis.empty()) vertical_ = &Input::registerVirtualAxis(verticalAxis);
  release();
}

void VirtualJoystick::OnDisable() {
  // Zero must be published while the axis pointers are still set. They are cleared afterwards so
  // that a later publish skips them.
  release();
  Input::unregisterVirtualAxis(horizontal_);
  Input::unregisterVirtualAxis(vertical_);
  horizontal_ = vertical_ = nullptr;
}

void VirtualJoystick::release() {
  held = false;
  fingerId = -1;
  value = Vec2(0);
  publish();
}

void VirtualJoystick::follow(Vec2 screen) {
  RectTransform* rt = getComponent<RectTransform>();
  if (!rt) return;
  // Measured from the rectangle's centre rather than the point of the press, so going down
  // off-centre deflects the stick at once.
  const Vec2 offset = rt->screenToLocalPoint(screen) - rt->rect().center();
  value = deflection(offset, range, deadZone);
  publish();
}

void VirtualJoystick::publish() {
  if (horizontal_) horizontal_->update(value.x);
  if (vertical_) vertical_->update(value.y);
  // value is at most 1 long, so the knob stays within range: 0.5 with a range of 80 moves it 40
  // units. Inside the dead zone it rests at the centre.
  if (RectTransform* k = knob.getOrNull()) k->anchoredPosition = value * range;
}

bool VirtualJoystick::layerShown() const { return shownOnScreen(object()); }

}  // namespace shift::platform

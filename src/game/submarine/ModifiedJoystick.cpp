/*
 * Turns pointer drags into a knob position and virtual axis values. onPointer sends drags to
 * OnDrag and releases to OnPointerUp, and both end in publish, which keeps knob and axes in step.
 * Start records the rest position that all offsets are measured from, so nothing may be published
 * before it; started_ guards the enable and disable paths for that reason.
 */
#include "game/submarine/ModifiedJoystick.h"

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace shift::game {

using platform::Access;
using platform::PointerEventType;
using platform::Vec3;

SHIFT_REGISTER(ModifiedJoystick) {
  r.field<&ModifiedJoystick::MovementRange>("MovementRange");
  r.enumField<&ModifiedJoystick::axesToUse>("axesToUse", {"Both", "OnlyHorizontal", "OnlyVertical"});
  r.field<&ModifiedJoystick::horizontalAxisName>("horizontalAxisName");
  r.field<&ModifiedJoystick::verticalAxisName>("verticalAxisName");
  r.field<&ModifiedJoystick::m_StartPos>("m_StartPos", Access::ReadOnly);
  r.method<&ModifiedJoystick::OnPointerUp>("OnPointerUp");
}

void ModifiedJoystick::Start() {
  // The layout places the knob; read its screen position only once it is laid out.
  if (platform::RectTransform* rt = getComponent<platform::RectTransform>()) rt->updateLayout();
  m_StartPos = transform().position();
  // These flags must be set before registerAxes, which claims only the axes they select.
  m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
  m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
  registerAxes();
  started_ = true;
}

void ModifiedJoystick::OnEnable() {
  // A control hidden and shown again (a menu over it) takes its axes back.
  if (started_) registerAxes();
}

void ModifiedJoystick::registerAxes() {
  // The null test keeps an axis that is already held from being registered a second time.
  if (m_UseX && !horizontal_) horizontal_ = &platform::Input::registerVirtualAxis(horizontalAxisName);
  if (m_UseY && !vertical_) vertical_ = &platform::Input::registerVirtualAxis(verticalAxisName);
}

void ModifiedJoystick::OnDisable() {
  // Recentres while the axes are still held, so they publish 0 before they are given up. Before
  // Start the rest position is still (0, 0, 0), and the knob would jump there.
  if (started_) OnPointerUp();
  platform::Input::unregisterVirtualAxis(horizontal_);
  platform::Input::unregisterVirtualAxis(vertical_);
  // Cleared pointers let the next OnEnable register again and make the value getters return 0
  // meanwhile.
  horizontal_ = vertical_ = nullptr;
}

bool ModifiedJoystick::handlesPointer(PointerEventType type) const {
  return type == PointerEventType::PointerDown || type == PointerEventType::BeginDrag ||
         type == PointerEventType::Drag || type == PointerEventType::PointerUp || type == PointerEventType::EndDrag;
}

void ModifiedJoystick::onPointer(PointerEventType type, const platform::PointerEventData& data) {
  switch (type) {
    case PointerEventType::BeginDrag:
    case PointerEventType::Drag:
      OnDrag(data.position);
      break;
    case PointerEventType::PointerUp:
    case PointerEventType::EndDrag:
      OnPointerUp();
      break;
    default:  // a press alone moves nothing; taking it keeps the press from reaching what lies below
      break;
  }
}

void ModifiedJoystick::OnDrag(platform::Vec2 screen) {
  Vec3 offset(0);
  // An axis not in use keeps an offset of 0, so the knob stays on its line and sideways finger
  // movement does not count toward the range.
  if (m_UseX) offset.x = screen.x - m_StartPos.x;
  if (m_UseY) offset.y = screen.y - m_StartPos.y;
  const float range = static_cast<float>(MovementRange);
  const float length = glm::length(offset);
  // Shortens the offset but keeps its direction: with a range of 100, (150, 200) has length 250
  // and becomes (60, 80), publishing 0.6 and 0.8.
  if (length > range) offset *= range / length;
  publish(m_StartPos + offset);
}

void ModifiedJoystick::OnPointerUp() { publish(m_StartPos); }

void ModifiedJoystick::publish(Vec3 position) {
  transform().setPosition(position);
  const Vec3 delta = position - m_StartPos;
  const float range = static_cast<float>(MovementRange);
  // A range of 0 has nowhere to move; it publishes 0 rather than dividing by it.
  if (horizontal_) horizontal_->update(range > 0 ? delta.x / range : 0);
  if (vertical_) vertical_->update(range > 0 ? delta.y / range : 0);
}

float ModifiedJoystick::horizontalValue() const { return horizontal_ ? horizontal_->value() : 0; }
float ModifiedJoystick::verticalValue() const { return vertical_ ? vertical_->value() : 0; }

}  // namespace shift::game

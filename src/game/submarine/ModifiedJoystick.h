#pragma once
// ModifiedJoystick: the game's own on-screen stick, here the submarine's throttle. Dragging the
// knob moves it with the finger up to MovementRange pixels from where it started and publishes
// the offset / MovementRange on its virtual axes (each in -1..1); letting go puts it back and
// publishes 0, which hands the axis names back to the keyboard and gamepad. axesToUse picks the
// axes it owns: with OnlyVertical and verticalAxisName "Throttle" it is a throttle lever.
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvents.h"

namespace shift::platform {
class VirtualAxis;
}

namespace shift::game {

class ModifiedJoystick : public platform::Behaviour, public platform::PointerHandler {
  SHIFT_CLASS(ModifiedJoystick, platform::Behaviour)

 public:
  enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

  int MovementRange = 100;  // screen pixels the knob may move from its start
  AxisOption axesToUse = AxisOption::Both;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  platform::Vec3 m_StartPos{0};  // the knob's start, screen pixels
  bool m_UseX = false;
  bool m_UseY = false;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  bool handlesPointer(platform::PointerEventType type) const override;
  void onPointer(platform::PointerEventType type, const platform::PointerEventData& data) override;

  // The knob follows a pointer at `screen` (pixels) and the axes publish its offset.
  void OnDrag(platform::Vec2 screen);
  // The knob goes back to its start and the axes publish 0.
  void OnPointerUp();
  // The values the axes publish now.
  float horizontalValue() const;
  float verticalValue() const;

 private:
  void publish(platform::Vec3 position);
  void registerAxes();
  bool started_ = false;
  platform::VirtualAxis* horizontal_ = nullptr;
  platform::VirtualAxis* vertical_ = nullptr;
};

}  // namespace shift::game

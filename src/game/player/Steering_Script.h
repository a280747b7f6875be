#pragma once
// Steering_Script: an on-screen steering wheel turned by dragging a finger (or the mouse) round
// its centre. The wheel picture takes the pointer events and turns with the wheel; a released
// wheel springs back to the centre at wheelReleasedSpeed degrees per second. The car and bike
// controls read GetClampedValue() every frame.
//
// Turning: the pointer angle of a screen point is the unsigned angle (0..180 degrees) between
// up (0, 1) and the point's offset from centerPoint. A drag adds the change of that angle on the
// right half and subtracts it on the left, so moving the finger clockwise turns the wheel
// clockwise on both halves. Within 20 pixels of the centre the wheel does not turn (the angle is
// still remembered, so leaving the dead zone does not jump).
//
// The keys and the gamepad steer past the wheel (DrivingKeys), but the wheel shows it: while
// they steer and no finger holds the wheel, it turns toward their lock at wheelReleasedSpeed,
// and springs back as usual when they let go.
#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEvents.h"

namespace shift::platform {
class Graphic;
class RectTransform;
}  // namespace shift::platform

namespace shift::game {

class Steering_Script : public platform::Behaviour {
  SHIFT_CLASS(Steering_Script, platform::Behaviour)

 public:
  platform::Ref<platform::Graphic> UI_Element;  // the wheel picture: takes the pointer, is turned
  platform::Ref<platform::RectTransform> rectT;  // UI_Element's rectangle, fetched before the first frame
  platform::Vec2 centerPoint{0};                 // the wheel's centre in screen pixels, computed once
  float maximumSteeringAngle = 40;               // degrees, either way
  float wheelReleasedSpeed = 200;                // degrees per second back to the centre
  float wheelAngle = 0;                          // degrees, positive = clockwise = right
  float wheelPrevAngle = 0;                      // pointer angle of the last pointer event
  bool wheelBeingHeld = false;
  float keySteer = 0;                            // what the keys or the stick steer, -1..1 (0 none)

  // Fetches the rectangle, adds the pointer entries to the picture's event trigger, finds the centre.
  void Start() override;
  // Springs a released wheel back to the centre and turns the picture to the wheel angle.
  void Update() override;

  // The keys or the stick steer by value (-1..1) this frame; 0 when they do not.
  void SteerBy(float value);
  // True while the wheel's angle comes from the keys or the stick (turning, or springing back
  // after them), not from a finger: the controls then publish the keys' value, not the picture's.
  bool keyTurned() const { return keyTurned_; }

  // wheelAngle / maximumSteeringAngle, in [-1, 1] (positive = right).
  float GetClampedValue() const;
  // wheelAngle in degrees.
  float GetAngle() const;

  // Pointer down on the wheel: held from now on.
  void PressEvent(const platform::PointerEventData& data);
  // The finger moved: turns the wheel by the change of the pointer angle outside the dead zone.
  void DragEvent(const platform::PointerEventData& data);
  // The finger left: a last drag to the release point, then no longer held.
  void ReleaseEvent(const platform::PointerEventData& data);

  // Unsigned angle in degrees between up (0, 1) and p - centerPoint.
  float pointerAngle(platform::Vec2 p) const;

 private:
  bool keyTurned_ = false;
  void registerHandlers();
  void computeCenter();
};

}  // namespace shift::game

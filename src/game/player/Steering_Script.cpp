/*
 * Turns pointer events on a wheel picture, or a key value, into one limited angle, wheelAngle,
 * which Update draws and GetClampedValue hands out as a fraction. Start has to run first, because
 * the pointer handlers need the listeners and centerPoint it sets up. Those handlers change the
 * angle as events arrive, while Update changes it only when wheelBeingHeld is false, so a finger
 * wins over the keys and the keys win over the spring back.
 */
#include "game/player/Steering_Script.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/Reflect.h"
#include "platform/scene/Time.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace shift::game {

using platform::Access;
using platform::PointerEventData;
using platform::PointerEventType;
using platform::Vec2;

SHIFT_REGISTER(Steering_Script) {
  r.field<&Steering_Script::UI_Element>("UI_Element");
  r.field<&Steering_Script::rectT>("rectT", Access::ReadOnly);
  r.field<&Steering_Script::centerPoint>("centerPoint", Access::ReadOnly);
  r.field<&Steering_Script::maximumSteeringAngle>("maximumSteeringAngle");
  r.field<&Steering_Script::wheelReleasedSpeed>("wheelReleasedSpeed");
  r.field<&Steering_Script::wheelAngle>("wheelAngle", Access::ReadOnly);
  r.field<&Steering_Script::wheelPrevAngle>("wheelPrevAngle", Access::ReadOnly);
  r.field<&Steering_Script::wheelBeingHeld>("wheelBeingHeld", Access::ReadOnly);
  r.field<&Steering_Script::keySteer>("keySteer", Access::ReadOnly);
}

namespace {
// Pointer moves closer than this to the centre leave the wheel where it is: near the centre a
// tiny move swings the angle wildly.
constexpr float kDeadZone = 20.0f;
}  // namespace

void Steering_Script::Start() {
  rectT = UI_Element->rectTransform();
  registerHandlers();
  computeCenter();
}

void Steering_Script::registerHandlers() {
  platform::SceneObject& wheel = UI_Element->object();
  platform::EventTrigger* trigger = wheel.getComponent<platform::EventTrigger>();
  // An existing trigger is reused, so entries that others put on the picture stay in place.
  if (!trigger) trigger = &wheel.addComponent<platform::EventTrigger>();
  // The trigger may outlive this behaviour (another component of the picture), so the entries
  // reach it through a checked reference.
  platform::Ref<Steering_Script> self(this);
  trigger->addListener(PointerEventType::PointerDown, [self](const PointerEventData& d) { self->PressEvent(d); });
  trigger->addListener(PointerEventType::Drag, [self](const PointerEventData& d) { self->DragEvent(d); });
  trigger->addListener(PointerEventType::PointerUp, [self](const PointerEventData& d) { self->ReleaseEvent(d); });
}

void Steering_Script::computeCenter() {
  platform::Vec3 corners[4];
  rectT->getWorldCorners(corners);
  // Corners 0 and 2 are diagonal opposites, which is enough to get the extent of an upright
  // rectangle.
  const Vec2 bottomLeft = platform::RectTransform::worldToScreenPoint(corners[0]);
  const Vec2 topRight = platform::RectTransform::worldToScreenPoint(corners[2]);
  // Built from the top edge down: in y-up screen pixels that lands on the middle.
  const float x = bottomLeft.x;
  const float y = topRight.y;
  const float width = topRight.x - bottomLeft.x;
  const float height = topRight.y - bottomLeft.y;
  // With corners (100, 50) and (300, 250) this gives x = 100 + 100 = 200 and y = 250 - 100 = 150.
  centerPoint = Vec2(x + width * 0.5f, y - height * 0.5f);
}

// Only stores the value; Update applies it every frame until the next call, so the caller must
// pass 0 to let the wheel go.
void Steering_Script::SteerBy(float value) { keySteer = std::min(std::max(value, -1.0f), 1.0f); }

void Steering_Script::Update() {
  if (!wheelBeingHeld && keySteer != 0) {
    const float goal = keySteer * maximumSteeringAngle;
    const float step = std::fabs(wheelReleasedSpeed) * platform::Time::deltaTime();
    // Lands exactly on the goal once it is within one step, otherwise the wheel would swing back
    // and forth around it. At 200 degrees per second and a 0.02 s frame the step is 4, so 0 to 40
    // takes ten frames.
    wheelAngle = std::fabs(goal - wheelAngle) <= step ? goal : wheelAngle + (goal > wheelAngle ? step : -step);
    keyTurned_ = true;
  } else if (!wheelBeingHeld && wheelAngle != 0) {
    const float step = wheelReleasedSpeed * platform::Time::deltaTime();
    // A step larger than what is left would overshoot the centre: angle 3 with step 4 becomes 0,
    // not -1.
    if (std::fabs(step) > std::fabs(wheelAngle))
      wheelAngle = 0;
    else if (wheelAngle > 0)
      wheelAngle -= step;
    else
      wheelAngle += step;
  }
  // The exact comparison works because the spring assigns a plain 0; until then the flag stays set
  // through the whole return.
  if (wheelAngle == 0) keyTurned_ = false;
  // Positive z rotation is counter-clockwise, hence the minus sign for a clockwise wheelAngle.
  UI_Element->transform().setLocalEulerAngles(platform::Vec3(0, 0, -wheelAngle));
}

float Steering_Script::GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }

float Steering_Script::GetAngle() const { return wheelAngle; }

float Steering_Script::pointerAngle(Vec2 p) const { return platform::math::angle(Vec2(0, 1), p - centerPoint); }

void Steering_Script::PressEvent(const PointerEventData& data) {
  wheelBeingHeld = true;
  keyTurned_ = false;
  // The press point is only the baseline for the first drag, so the wheel keeps its angle instead
  // of jumping to the finger.
  wheelPrevAngle = pointerAngle(data.position);
}

void Steering_Script::DragEvent(const PointerEventData& data) {
  const Vec2 p = data.position;
  const float a = pointerAngle(p);
  if (glm::length(p - centerPoint) > kDeadZone) {
    // Clockwise on the right, 30 to 50 adds 20; clockwise on the left, 150 to 130 subtracts -20,
    // which also adds 20.
    if (p.x > centerPoint.x)
      wheelAngle += a - wheelPrevAngle;
    else
      wheelAngle -= a - wheelPrevAngle;
  }
  // min/max rather than clamp: a negative limit from the scene data must not be undefined.
  wheelAngle = std::min(std::max(wheelAngle, -maximumSteeringAngle), maximumSteeringAngle);
  wheelPrevAngle = a;
}

void Steering_Script::ReleaseEvent(const PointerEventData& data) {
  DragEvent(data);
  wheelBeingHeld = false;
}

}  // namespace shift::game

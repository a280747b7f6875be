/*
 * Follows each finger from press to lift in a fixed set of slots and rebuilds the list of gestures
 * on every Update. A slot is claimed when a touch begins, records whether that touch may make
 * gestures, and is freed when the touch ends or is cancelled. Enabled layers stand in a shared
 * list in enabling order, whose last entry is the current one.
 */
#include "platform/input/TouchGestures.h"

#include <algorithm>
#include <vector>

#include "platform/input/Input.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Time.h"

namespace shift::platform {
namespace {
std::vector<TouchGestures*>& enabledLayers() {
  static std::vector<TouchGestures*> list;
  return list;
}
}  // namespace

SHIFT_REGISTER(TouchGestures) {
  r.field<&TouchGestures::uiMode>("uiMode");
  r.field<&TouchGestures::maxTapTime>("maxTapTime");
  r.field<&TouchGestures::maxTapDistance>("maxTapDistance");
  r.field<&TouchGestures::minSwipeDistance>("minSwipeDistance");
}

TouchGestures* TouchGestures::current() {
  auto& list = enabledLayers();
  return list.empty() ? nullptr : list.back();
}

void TouchGestures::OnEnable() { enabledLayers().push_back(this); }

void TouchGestures::OnDisable() {
  auto& list = enabledLayers();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool TouchGestures::isGestureTouch(int fingerId) const {
  for (const Finger& f : fingers_)
    if (f.id == fingerId) return f.gesture;
  return false;
}

// Free slots carry id -1, so finger(-1) finds an unused one; nullptr then means all are taken.
TouchGestures::Finger* TouchGestures::finger(int id) {
  for (Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

void TouchGestures::emit(Gesture::Kind kind, int id, Vec2 position, Vec2 delta) {
  if (count_ < static_cast<int>(gestures_.size())) gestures_[static_cast<size_t>(count_++)] = {kind, id, position, delta};
}

void TouchGestures::Update() {
  count_ = 0;
  const float now = Time::unscaledTime();
  for (const Touch& t : Input::touches()) {
    Finger* f = finger(t.fingerId);
    if (t.phase == TouchPhase::Began) {
      // A finger that finds no free slot stays untracked until it is lifted, since slots are
      // claimed only in the Began phase.
      if (!f) f = finger(-1);
      if (!f) continue;
      f->id = t.fingerId;
      // Decided once at the press: sliding on or off the interface, or switching uiMode, does not
      // change a touch already down.
      f->gesture = !(uiMode && Input::isTouchOverUi(t.fingerId));
      f->startTime = now;
      continue;
    }
    if (!f) continue;
    if (t.phase == TouchPhase::Moved && f->gesture) emit(Gesture::Kind::Drag, t.fingerId, t.position, t.deltaPosition);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Vec2 moved = t.position - t.pressPosition;
      float distance = glm::length(moved);
      if (f->gesture && t.phase == TouchPhase::Ended) {
        // With the default limits, 0.2 s and 12 pixels is a tap, 0.2 s and 100 pixels a swipe, and
        // 0.5 s and 50 pixels neither. Distance runs straight from press to lift, so a finger that
        // circles back counts as barely moved.
        if (now - f->startTime <= maxTapTime && distance <= maxTapDistance)
          emit(Gesture::Kind::Tap, t.fingerId, t.position, Vec2{0});
        else if (distance >= minSwipeDistance)
          emit(Gesture::Kind::Swipe, t.fingerId, t.position, moved);
      }
      *f = Finger{};
    }
  }
}

}  // namespace shift::platform

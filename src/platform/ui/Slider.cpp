/*
 * Holds one number inside a range and mirrors it into the anchors of two optional rectangles. A
 * press or drag travels through setFromPointer, setNormalizedValue and setValue, so it is clamped
 * and announced just like a change made by code. Changes made through setValueWithoutNotify, as in
 * Awake, move the pictures but call nobody.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Bindings.h"
#include "platform/ui/RectTransform.h"

namespace shift::platform {

SHIFT_REGISTER(Slider) {
  r.field<&Slider::minValue>("minValue");
  r.field<&Slider::maxValue>("maxValue");
  r.field<&Slider::wholeNumbers>("wholeNumbers");
  r.field<&Slider::value>("value");
  r.field<&Slider::step>("step");
  r.enumField<&Slider::direction>("direction", {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
  r.field<&Slider::fillRect>("fillRect");
  r.field<&Slider::handleRect>("handleRect");
  r.field<&Slider::onValueChanged>("onValueChanged");
  r.method<&Slider::setValue>("SetValue");
}

// The limits are sorted first, so minValue 10 with maxValue 0 still clamps to 0..10.
float Slider::clampValue(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = math::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
  value = clampValue(v);
  updateVisuals();
}

void Slider::setValue(float v) {
  float next = clampValue(v);
  // The comparison uses the clamped number: at the end of a 0..1 range, setValue(5) becomes 1 and
  // calls nobody. It also ends the recursion when a listener sets the value it was just given.
  if (next == value) return;
  setValueWithoutNotify(next);
  invokeBindings(*this, "onValueChanged", onValueChanged, Arg(value));
  for (size_t i = 0; i < listeners_.size(); ++i) {
    auto& f = listeners_[i];
    // value is read again for each call, so if one listener sets the slider, those after it
    // receive the newer number.
    Scene::guarded(*this, "onValueChanged", [&] { f(value); });
  }
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero below. Reversed limits work: from 10 to 0, the value 7.5
  // gives 0.25.
  if (maxValue == minValue) return 0;
  return math::clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * math::clamp01(t)); }

void Slider::updateVisuals() {
  float t = normalizedValue();
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
  if (RectTransform* fill = fillRect.getOrNull()) {
    fill->anchorMin[axis] = reverse ? 1 - t : 0;
    fill->anchorMax[axis] = reverse ? 1 : t;
  }
  if (RectTransform* handle = handleRect.getOrNull()) {
    float at = reverse ? 1 - t : t;
    handle->anchorMin[axis] = handle->anchorMax[axis] = at;
  }
}

void Slider::setFromPointer(Vec2 screen) {
  RectTransform* rt = object().getComponent<RectTransform>();
  if (!rt || !isInteractable()) return;
  Rect r = rt->rect();
  Vec2 local = rt->screenToLocalPoint(screen);
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  float extent = horizontal ? r.width : r.height;
  if (extent <= 0) return;
  // Measured from the rectangle's low edge: with xMin -100 and width 200, a local x of -50 gives
  // 0.25, or 0.75 after the flip for RightToLeft. Points past the ends fall outside 0..1 and are
  // clamped by setNormalizedValue.
  float t = horizontal ? (local.x - r.xMin()) / extent : (local.y - r.yMin()) / extent;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  setNormalizedValue(t);
}

bool Slider::handlesPointer(PointerEventType type) const {
  return type == PointerEventType::Drag || type == PointerEventType::BeginDrag ||
         type == PointerEventType::EndDrag || Selectable::handlesPointer(type);
}

void Slider::onPointer(PointerEventType type, const PointerEventData& data) {
  Selectable::onPointer(type, data);
  if (type == PointerEventType::PointerDown || type == PointerEventType::Drag) setFromPointer(data.position);
}

void Slider::Awake() { setValueWithoutNotify(value); }

}  // namespace shift::platform

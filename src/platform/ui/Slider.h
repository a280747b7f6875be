#pragma once
// A slider: a value between minValue and maxValue, set by code or by the pointer
// (press or drag along the slider's rectangle). The value setter clamps (and rounds
// with wholeNumbers) and, when the value changes, calls onValueChanged with it and
// moves the fill and handle rectangles.
#include <functional>
#include <vector>

#include "platform/core/List.h"
#include "platform/reflect/Binding.h"
#include "platform/ui/Selectable.h"

namespace shift::platform {

class RectTransform;

class Slider : public Selectable {
  SHIFT_CLASS(Slider, Selectable)

 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0;
  float maxValue = 1;
  // True: the value is rounded to whole numbers.
  bool wholeNumbers = false;
  // The value; written through setValue, which clamps and notifies.
  float value = 0;
  Direction direction = Direction::LeftToRight;
  // What one press of an arrow key or the d-pad moves the value by; 0 is a tenth of the range.
  float step = 0;
  // Stretched from the start to the value along the direction; may be empty.
  Ref<RectTransform> fillRect;
  // Placed at the value along the direction; may be empty.
  Ref<RectTransform> handleRect;
  // Called with the new value when it changes (a bound method taking float receives it).
  List<MethodBinding> onValueChanged;

  // Sets the value clamped to [minValue, maxValue] (rounded with wholeNumbers); a change moves
  // the fill and handle and calls onValueChanged, then the code listeners.
  void setValue(float v);
  // Sets the value the same way without calling anyone.
  void setValueWithoutNotify(float v);
  // The value as a fraction 0..1 of the range (0 when the range is empty).
  float normalizedValue() const;
  // Sets the value from a fraction of the range.
  void setNormalizedValue(float t);
  // Adds a code callback called with the new value after the bindings.
  void addListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

  bool handlesPointer(PointerEventType type) const override;
  void onPointer(PointerEventType type, const PointerEventData& data) override;
  void Awake() override;

 private:
  float clampValue(float v) const;
  void updateVisuals();
  void setFromPointer(Vec2 screen);
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace shift::platform

#pragma once
// The touch-gesture layer: turns touches into taps, swipes and drags for camera and
// game controls. In user-interface mode a touch that starts over a raycast target of
// the user interface belongs to the interface and makes no gestures; with the mode
// off every touch is a gesture touch.
#include <array>
#include <span>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace shift::platform {

struct Gesture {
  enum class Kind { Tap, Swipe, Drag };
  Kind kind = Kind::Tap;
  int fingerId = 0;
  Vec2 position{0};  // screen pixels, bottom-left origin
  Vec2 delta{0};     // drag: movement this frame; swipe: end minus start
};

class TouchGestures : public Component {
  SHIFT_CLASS(TouchGestures, Component)

 public:
  // True: touches that start over the user interface are left to it.
  bool uiMode = true;
  // A touch shorter than this (seconds of real time) that moved less than maxTapDistance is a tap.
  float maxTapTime = 0.3f;
  float maxTapDistance = 20;
  // A lifted touch that moved at least this far (pixels) is a swipe.
  float minSwipeDistance = 80;

  // The enabled gesture layer of the running scene (the newest enabled one), or nullptr.
  static TouchGestures* current();
  // Sets the user-interface mode.
  void setUiMode(bool on) { uiMode = on; }
  // Gestures recognised in this frame's Update.
  std::span<const Gesture> gestures() const { return {gestures_.data(), static_cast<size_t>(count_)}; }
  // True while that finger is down and counts as a gesture touch.
  bool isGestureTouch(int fingerId) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static constexpr int kMaxFingers = 10;
  struct Finger {
    int id = -1;
    bool gesture = false;
    float startTime = 0;
  };
  Finger* finger(int id);
  void emit(Gesture::Kind kind, int id, Vec2 position, Vec2 delta);
  std::array<Finger, kMaxFingers> fingers_{};
  std::array<Gesture, 2 * kMaxFingers> gestures_{};
  int count_ = 0;
};

}  // namespace shift::platform

#pragma once
// One finger on the screen (or the mouse's left button, which is finger 0).
#include "platform/core/Math.h"

namespace shift::platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  // Screen pixels, origin at the bottom-left corner, y up.
  Vec2 position{0};
  // Movement since the previous frame, in pixels.
  Vec2 deltaPosition{0};
  // Where the finger went down.
  Vec2 pressPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace shift::platform

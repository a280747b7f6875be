#pragma once
// Rectangles and text anchoring shared by the retained UI and the immediate-mode GUI.
// The retained UI's rectangles are y-up (screen origin bottom-left); the immediate-mode
// GUI's are y-down (origin top-left), as each system documents.
#include <algorithm>

#include "platform/core/Math.h"

namespace shift::platform {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 position() const { return {x, y}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // True when p lies inside, edges included.
  bool contains(Vec2 p) const { return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax(); }
  // The overlap of two rectangles (zero size when they do not meet).
  static Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  bool operator==(const Rect&) const = default;
};

// Where text sits in its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

}  // namespace shift::platform

#pragma once
// The rectangle of a user-interface element, laid out inside its parent's rectangle
// (or its canvas) by anchors, pivot, size and position, in canvas units.
//
// An overlay canvas maps its units to screen pixels, so an element's world space is
// the screen: world corners are screen pixels (origin bottom-left, y up, z 0) and the
// screen point of a world corner needs no camera. The element's Transform carries the
// result: its local position is the pivot's place relative to the parent's pivot (kept
// in step with anchoredPosition; moving the Transform moves anchoredPosition by as
// much), and its local rotation and scale turn and scale the rectangle about the pivot.
#include <array>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/Rect.h"

namespace shift::platform {

class RectTransform : public Component {
  SHIFT_CLASS(RectTransform, Component)

 public:
  // Fractions of the parent rectangle where the corners are anchored.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  // Point about which the rectangle turns and scales, as a fraction of its size.
  Vec2 pivot{0.5f, 0.5f};
  // Size added to the anchored area (the full size when both anchors meet).
  Vec2 sizeDelta{100, 100};
  // The pivot's offset from the anchor point.
  Vec2 anchoredPosition{0, 0};

  // The rectangle in its own units relative to the pivot (x, y = lower-left corner).
  Rect rect() const;
  // Width and height in canvas units.
  Vec2 size() const { return rect().size(); }
  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> worldCorners();
  // Writes the four corners into out (same order as worldCorners).
  void getWorldCorners(Vec3 out[4]);
  // The axis-aligned bounds of the world corners, in screen pixels.
  Rect screenRect();
  // True when a screen point lies in the (possibly turned) rectangle.
  bool containsScreenPoint(Vec2 screen);
  // A screen point in the rectangle's own units relative to its pivot.
  Vec2 screenToLocalPoint(Vec2 screen);
  // The pivot's position relative to the parent's pivot (the Transform's local position).
  Vec3 localPosition();
  // Moves the pivot to p relative to the parent's pivot (changes anchoredPosition; z goes to the Transform).
  void setLocalPosition(const Vec3& p);
  // The screen point of a world point of an overlay canvas (no camera needed): its x and y.
  static Vec2 worldToScreenPoint(const Vec3& world) { return {world.x, world.y}; }

  // Brings the Transforms of this element and its ancestors up to date with the layout.
  void updateLayout();
  // Writes this element's layout into its Transform, assuming its parent is up to date.
  void applyLayout();

 private:
  Vec2 pivotInParent() const;
  Vec3 written_{0};
  bool applied_ = false;
};

}  // namespace shift::platform

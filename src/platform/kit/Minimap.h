#pragma once
// Minimap: a top view that follows a target object, drawn by the renderer into a corner
// panel of the screen, with the icons of every visible MinimapMarker on it.
//
// The view is plain state: an orthographic camera pose (straight down from `height`
// above the target, north up or turning with the target) covering `orthographicSize`
// units each side of the centre, drawn into `viewRect` (fractions of the screen,
// (0, 0) bottom left, like Camera::rect) on top of the main camera when `renderToPanel`
// is set. It is updated in LateUpdate, after the objects it shows have moved.
//
// With headingFromActiveChild set, a target that has no body of its own (no collider, rigid
// body or renderer: the root of a character whose forms take turns as its children) points the
// way its first active child faces, so the arrow turns with whichever form is out.
#include <vector>

#include "platform/kit/MinimapMarker.h"
#include "platform/scene/Object.h"

namespace shift::platform {

// Where one marker lands on the panel.
struct MinimapIcon {
  const MinimapMarker* marker = nullptr;
  Vec2 point{0};         // panel coordinates, 0..1 each way, (0, 0) bottom left
  float rotation = 0;    // degrees clockwise on the panel
  bool onEdge = false;   // clamped to the panel's edge (the object is outside the view)
};

class Minimap : public Component {
  SHIFT_CLASS(Minimap, Component)

 public:
  Ref<SceneObject> target;        // centred on; empty: the view stays where it is
  float height = 60;              // view height above the target
  float orthographicSize = 40;    // half the side of the square shown, in units
  bool rotateWithTarget = false;  // the view turns with the target's heading (else north up)
  Vec4 viewRect{0.74f, 0.62f, 0.24f, 0.36f};  // x, y, width, height as fractions of the screen
  bool renderToPanel = true;      // the renderer draws this view into viewRect
  Color panelColor{0, 0, 0, 0.35f};
  std::string targetIcon = "arrow";  // the sprite of the followed target at the centre
  bool headingFromActiveChild = false;  // a bodiless target faces as its first active child
  float heading = 0;                    // the target's arrow at the last refresh (read-only)

  // Follows `object` from now on (the view moves at once); nullptr leaves the view where it is.
  void setTarget(SceneObject* object);
  // The followed object, or nullptr when unset or destroyed.
  SceneObject* targetObject() const { return target.getOrNull(); }

  // The view's world position (above the target) and rotation (looking straight down).
  const Vec3& viewPosition() const { return viewPosition_; }
  const Quat& viewRotation() const { return viewRotation_; }
  // A world point in panel coordinates (0..1 inside the view; outside it beyond the edge).
  Vec2 worldToPanel(const Vec3& world) const;
  // The visible markers of this scene placed on the panel, into outIcons (cleared first);
  // markers outside the view are clamped to the edge or left out. Returns their number.
  int icons(std::vector<MinimapIcon>& outIcons) const;
  // The heading (degrees, 0 north, clockwise) the target's arrow shows; 0 without a target.
  float targetHeading() const;
  // Moves the view over the target now.
  void refresh();

  void Start() override { refresh(); }
  void LateUpdate() override { refresh(); }

 private:
  Vec3 viewPosition_{0, 60, 0};
  Quat viewRotation_ = math::euler(90, 0, 0);
  float viewYaw_ = 0;
};

}  // namespace shift::platform

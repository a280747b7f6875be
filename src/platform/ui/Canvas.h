#pragma once
// A canvas is a user-interface layer: a screen-space overlay whose elements (its
// descendants) are drawn and hit in front of the 3D view. Canvases are drawn in
// order of sortingOrder (higher in front; equal orders in scene order), and inside
// a canvas in hierarchy order (later siblings in front). Disabling the Canvas
// component hides the whole layer and takes it out of pointer routing, while its
// objects stay active. Canvas units scale to the screen from a reference resolution
// (1280 x 720, matched by height by default, and shrunk on narrower screens so the
// whole layout stays on screen).
#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/Rect.h"

namespace shift::platform {

class Canvas : public Component {
  SHIFT_CLASS(Canvas, Component)

 public:
  // Draw order among canvases: higher is in front.
  int sortingOrder = 0;
  // The screen size the layout was made for.
  Vec2 referenceResolution{1280, 720};
  // 0 scales by width, 1 by height, between blends the two (logarithmically).
  float matchWidthOrHeight = 1;
  // Never crop the reference layout: on a screen narrower (or shorter) than the match would
  // allow, scale down until the whole reference rectangle fits.
  bool expand = true;

  // Screen pixels per canvas unit for the current screen size.
  float scaleFactor() const;
  // The canvas's size in canvas units (the screen divided by the scale factor).
  Vec2 size() const;
  // The canvas rectangle relative to its centre, in canvas units.
  Rect rect() const;
  // True when no ancestor carries a Canvas (a nested canvas draws with its root).
  bool isRootCanvas() const;
  // Places a root canvas's Transform so its units land on screen pixels.
  void applyLayout();

  void OnEnable() override;
  void OnDisable() override;
};

// Opacity and interaction of a subtree.
class CanvasGroup : public Component {
  SHIFT_CLASS(CanvasGroup, Component)

 public:
  // Opacity multiplied into every element below (0..1; values outside are clamped when used).
  float alpha = 1;
  // False: selectables below ignore the pointer.
  bool interactable = true;
  // False: elements below are skipped by the pointer's hit test.
  bool blocksRaycasts = true;

  // Sets alpha clamped to [0, 1].
  void setAlpha(float value);
};

// True when the object is active in the hierarchy and no Canvas on it or above it is switched
// off: what a player can see (and touch) right now.
bool shownOnScreen(const SceneObject& object);

}  // namespace shift::platform

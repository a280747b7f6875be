/*
 * Computes an element's rectangle from its parent's on demand and writes the pivot's place into
 * the Transform. rect and pivotInParent are pure calculations that climb to the root canvas;
 * applyLayout stores their result, and updateLayout does so for the whole chain of ancestors.
 * Functions that convert between local units and the screen call updateLayout first, since they
 * read Transforms. written_ remembers the last position stored, which is how a move made directly
 * on the Transform is noticed.
 */
#include "platform/ui/RectTransform.h"

#include "platform/reflect/Reflect.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace shift::platform {

SHIFT_REGISTER(RectTransform) {
  r.field<&RectTransform::anchorMin>("anchorMin");
  r.field<&RectTransform::anchorMax>("anchorMax");
  r.field<&RectTransform::pivot>("pivot");
  r.field<&RectTransform::sizeDelta>("sizeDelta");
  r.field<&RectTransform::anchoredPosition>("anchoredPosition");
}

namespace {

// A canvas that is not the root gives null here, so its object is laid out by its RectTransform
// like any other element.
Canvas* rootCanvasOn(const SceneObject& o) {
  Canvas* c = o.getComponent<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}

// The rectangle children are laid out in; an object that is no UI element gives a point.
Rect parentRect(const SceneObject& o) {
  const Transform* p = o.transform().parent();
  // In an empty rectangle the anchors contribute nothing: the size is then sizeDelta and the
  // position anchoredPosition.
  if (!p) return {};
  if (Canvas* c = rootCanvasOn(p->object())) return c->rect();
  if (auto* rt = p->object().getComponent<RectTransform>()) return rt->rect();
  return {};
}

// Recurses to the top before doing any work, so each parent is laid out before its children.
void updateChain(Transform* t) {
  if (!t) return;
  updateChain(t->parent());
  SceneObject& o = t->object();
  if (Canvas* c = rootCanvasOn(o)) c->applyLayout();
  else if (auto* rt = o.getComponent<RectTransform>()) rt->applyLayout();
}

}  // namespace

Rect RectTransform::rect() const {
  if (Canvas* c = rootCanvasOn(object())) return c->rect();
  Rect p = parentRect(object());
  Vec2 a0 = p.position() + anchorMin * p.size();
  Vec2 a1 = p.position() + anchorMax * p.size();
  // With anchors 0 and 1 in a parent 800 wide and a sizeDelta of -20, the width is 780; a pivot of
  // 0.5 then puts the left edge at -390.
  Vec2 s = a1 - a0 + sizeDelta;
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::pivotInParent() const {
  Rect p = parentRect(object());
  Vec2 a0 = p.position() + anchorMin * p.size();
  Vec2 a1 = p.position() + anchorMax * p.size();
  // The pivot fraction also picks the point between the two anchors that anchoredPosition is
  // measured from. The parent's rectangle is relative to its own pivot, and so is the result.
  return a0 + (a1 - a0) * pivot + anchoredPosition;
}

void RectTransform::applyLayout() {
  if (Canvas* c = rootCanvasOn(object())) {
    c->applyLayout();
    return;
  }
  Transform& t = transform();
  // Someone moved the Transform itself since the last layout: keep that move.
  if (applied_ && t.localPosition() != written_)
    anchoredPosition += Vec2(t.localPosition() - written_);
  // Layout decides x and y only; z stays as the Transform has it.
  written_ = Vec3(pivotInParent(), t.localPosition().z);
  t.setLocalPosition(written_);
  applied_ = true;
}

void RectTransform::updateLayout() { updateChain(&transform()); }

std::array<Vec3, 4> RectTransform::worldCorners() {
  std::array<Vec3, 4> out;
  getWorldCorners(out.data());
  return out;
}

void RectTransform::getWorldCorners(Vec3 out[4]) {
  updateLayout();
  Rect r = rect();
  const Transform& t = transform();
  out[0] = t.transformPoint({r.xMin(), r.yMin(), 0});
  out[1] = t.transformPoint({r.xMin(), r.yMax(), 0});
  out[2] = t.transformPoint({r.xMax(), r.yMax(), 0});
  out[3] = t.transformPoint({r.xMax(), r.yMin(), 0});
}

// For a turned element this is larger than the element itself: a 100 x 100 square at 45 degrees
// gives about 141 x 141.
Rect RectTransform::screenRect() {
  Vec3 c[4];
  getWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::screenToLocalPoint(Vec2 screen) {
  updateLayout();
  return Vec2(transform().inverseTransformPoint(Vec3(screen, 0)));
}

bool RectTransform::containsScreenPoint(Vec2 screen) { return rect().contains(screenToLocalPoint(screen)); }

Vec3 RectTransform::localPosition() {
  updateLayout();
  return transform().localPosition();
}

void RectTransform::setLocalPosition(const Vec3& p) {
  // Takes in any direct move of the Transform first, so the difference below starts from the
  // current place.
  updateLayout();
  anchoredPosition += Vec2(p) - pivotInParent();
  // Recording the value as written keeps the next applyLayout from counting this move a second
  // time.
  written_ = Vec3(pivotInParent(), p.z);
  transform().setLocalPosition(written_);
  applied_ = true;
}

}  // namespace shift::platform

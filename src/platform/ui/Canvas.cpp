/*
 * Sizes a canvas to the screen and places it in the world. scaleFactor() compares the screen with
 * the reference resolution, size() and rect() express the screen in canvas units, and
 * applyLayout() writes the result to the transform of a root canvas, while a nested one is laid
 * out by its RectTransform. Canvases join and leave the UI system as they are enabled and
 * disabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Screen.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace shift::platform {

SHIFT_REGISTER(Canvas) {
  r.field<&Canvas::sortingOrder>("sortingOrder");
  r.field<&Canvas::referenceResolution>("referenceResolution");
  r.field<&Canvas::matchWidthOrHeight>("matchWidthOrHeight");
  r.field<&Canvas::expand>("expand");
}

SHIFT_REGISTER(CanvasGroup) {
  r.field<&CanvasGroup::alpha>("alpha");
  r.field<&CanvasGroup::interactable>("interactable");
  r.field<&CanvasGroup::blocksRaycasts>("blocksRaycasts");
}

float Canvas::scaleFactor() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // Blending in log space keeps 2x wider and 2x taller symmetric.
  float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
  // On a 1920x1080 screen with a 960x1080 reference the logs are 1 and 0; a match of 0.5 gives
  // 2^0.5, about 1.41.
  float scale = std::exp2(math::lerp(lw, lh, matchWidthOrHeight));
  // Taking the smallest ratio keeps the whole reference area on screen; in that example the scale
  // drops to 1.
  if (expand) scale = std::min({scale, w / referenceResolution.x, h / referenceResolution.y});
  return scale;
}

Vec2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Rect Canvas::rect() const {
  Vec2 s = size();
  return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

bool Canvas::isRootCanvas() const {
  // The walk starts at the parent, so the canvas doesn't find itself.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->object().getComponent<Canvas>()) return false;
  return true;
}

void Canvas::applyLayout() {
  if (!isRootCanvas()) {
    if (auto* rt = object().getComponent<RectTransform>()) rt->applyLayout();
    return;
  }
  Transform& t = transform();
  float s = scaleFactor();
  t.setPosition({static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0});
  t.setRotation(Quat{1, 0, 0, 0});
  Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3{1};
  // Dividing by the parent's scale cancels it: a factor of 1.5 under a parent scaled by 2 is
  // stored as 0.75. A zero parent scale is skipped to avoid dividing by it.
  auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
  t.setLocalScale({divide(s, parentScale.x), divide(s, parentScale.y), divide(1, parentScale.z)});
}

void Canvas::OnEnable() {
  if (auto* ui = object().scene().system<UiSystem>()) ui->addCanvas(*this);
}

void Canvas::OnDisable() {
  if (auto* ui = object().scene().system<UiSystem>()) ui->removeCanvas(*this);
}

void CanvasGroup::setAlpha(float value) { alpha = math::clamp01(value); }

bool shownOnScreen(const SceneObject& object) {
  if (!object.activeInHierarchy()) return false;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (const Canvas* c = t->object().getComponent<Canvas>(); c && !c->enabled()) return false;
  return true;
}

}  // namespace shift::platform

/*
 * Keeps a straight-down view pose above a target and maps world positions through it onto a unit
 * square. refresh stores position, yaw and rotation together, while worldToPanel and icons only
 * read them, so their results match the last refresh rather than the target's present place. The
 * markers come from the scene's MinimapMarkers system.
 */
#include "platform/kit/Minimap.h"

#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(Minimap) {
  r.field<&Minimap::target>("target");
  r.field<&Minimap::height>("height");
  r.field<&Minimap::orthographicSize>("orthographicSize");
  r.field<&Minimap::rotateWithTarget>("rotateWithTarget");
  r.field<&Minimap::viewRect>("viewRect");
  r.field<&Minimap::renderToPanel>("renderToPanel");
  r.field<&Minimap::panelColor>("panelColor");
  r.field<&Minimap::targetIcon>("targetIcon");
  r.field<&Minimap::headingFromActiveChild>("headingFromActiveChild");
  r.field<&Minimap::heading>("heading", Access::ReadOnly);
  r.method<&Minimap::refresh>("refresh");
}

void Minimap::setTarget(SceneObject* object) {
  target = object;
  refresh();
}

float Minimap::targetHeading() const {
  const SceneObject* t = target.getOrNull();
  if (!t) return 0;
  const Transform* faces = &t->transform();
  // The children are consulted only when the root has none of these three components; with no
  // active child the root's own forward is used.
  if (headingFromActiveChild && !t->getComponent<Collider>() && !t->getComponent<Rigidbody>() &&
      !t->getComponent<MeshRenderer>()) {
    for (int i = 0; i < faces->childCount(); ++i) {
      const Transform& child = faces->getChild(i);
      if (!child.object().activeSelf()) continue;
      faces = &child;
      break;
    }
  }
  return math::heading(faces->forward());
}

void Minimap::refresh() {
  const SceneObject* t = target.getOrNull();
  if (!t) return;
  const Vec3 p = t->transform().position();
  heading = targetHeading();
  viewYaw_ = rotateWithTarget ? heading : 0;
  viewPosition_ = p + Vec3(0, height, 0);
  // Pitch 90 noses straight down; the yaw keeps the view's up on the target's heading.
  viewRotation_ = math::euler(90, viewYaw_, 0);
}

Vec2 Minimap::worldToPanel(const Vec3& world) const {
  const Vec3 d = world - viewPosition_;
  // Turning by the negative yaw puts the view's heading at the top. With size 40, a point 20 units
  // east lands at (0.75, 0.5) at yaw 0, and at (0.5, 0.75) at yaw 90.
  const float rad = -viewYaw_ * math::kDeg2Rad;
  const float x = d.x * std::cos(rad) + d.z * std::sin(rad);
  const float z = -d.x * std::sin(rad) + d.z * std::cos(rad);
  // The floor keeps a zero or negative size from dividing by zero or mirroring the panel.
  const float half = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
  return {0.5f + 0.5f * x / half, 0.5f + 0.5f * z / half};
}

int Minimap::icons(std::vector<MinimapIcon>& outIcons) const {
  outIcons.clear();
  const auto* markers = object().scene().system<MinimapMarkers>();
  if (!markers) return 0;
  for (const MinimapMarker* m : markers->all()) {
    if (!m->visible()) continue;
    MinimapIcon icon;
    icon.marker = m;
    icon.point = worldToPanel(m->transform().position());
    const bool inside = icon.point.x >= 0 && icon.point.x <= 1 && icon.point.y >= 0 && icon.point.y <= 1;
    if (!inside) {
      if (!m->clampToEdge) continue;
      // Each axis is clamped on its own, so (1.25, 0.6) becomes (1, 0.6) and not the point where a
      // line from the centre crosses the edge.
      icon.point = {math::clamp01(icon.point.x), math::clamp01(icon.point.y)};
      icon.onEdge = true;
    }
    // The difference is not wrapped: heading 10 under view yaw 350 gives -340, the same angle as
    // 20.
    icon.rotation = m->rotateWithObject ? math::heading(m->transform().forward()) - viewYaw_ : 0;
    outIcons.push_back(icon);
  }
  return static_cast<int>(outIcons.size());
}

}  // namespace shift::platform

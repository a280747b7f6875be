/*
 * Exposes the line's settings to reflection by name, resizes its point list and maps single points
 * to world space.
 */
#include "platform/effects/LineRenderer.h"

#include <algorithm>

#include "platform/reflect/Reflect.h"

namespace shift::platform {

SHIFT_REGISTER(LineRenderer) {
  r.field<&LineRenderer::positions>("positions");
  r.field<&LineRenderer::startWidth>("startWidth");
  r.field<&LineRenderer::endWidth>("endWidth");
  r.field<&LineRenderer::startColor>("startColor");
  r.field<&LineRenderer::endColor>("endColor");
  r.field<&LineRenderer::useWorldSpace>("useWorldSpace");
  r.field<&LineRenderer::loop>("loop");
}

void LineRenderer::setPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }

// A local point is transformed on each call, so the line follows its object while the stored
// points stay as they were.
Vec3 LineRenderer::worldPosition(int i) const {
  const Vec3& p = positions.at(i);
  return useWorldSpace ? p : transform().transformPoint(p);
}

}  // namespace shift::platform

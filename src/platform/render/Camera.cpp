/*
 * Supplies view and projection matrices and converts points between world, viewport and screen
 * space. Viewport coordinates run from 0 to 1 across the camera's rect, which is itself a fraction
 * of the screen. Enabled cameras join their scene's RenderWorld, where main() looks up the active
 * one.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/reflect/Reflect.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(Camera) {
  r.field<&Camera::fieldOfView>("fieldOfView");
  r.field<&Camera::nearClipPlane>("nearClipPlane");
  r.field<&Camera::farClipPlane>("farClipPlane");
  r.field<&Camera::backgroundColor>("backgroundColor");
  r.field<&Camera::depth>("depth");
  r.field<&Camera::rect>("rect");
}

Camera* Camera::main() {
  if (!Engine::hasCurrent()) return nullptr;
  RenderWorld* w = Engine::current().activeScene().system<RenderWorld>();
  return w ? w->activeCamera() : nullptr;
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Scale is left out, so a scaled object does not distort the view.
  const Mat4 camToWorld = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad;
  // The limits keep the depth range from collapsing: near 0.3 with far 0.1 gives a far plane of
  // 0.3003.
  const float n = std::max(nearClipPlane, 1e-4f);
  return glm::perspectiveLH_ZO(fov, std::max(aspect, 1e-4f), n, std::max(farClipPlane, n * 1.001f));
}

Vec3 Camera::worldToViewportPoint(const Vec3& world, float aspect) const {
  const Vec3 c = Vec3(worldToCameraMatrix() * Vec4(world, 1));
  const float tanHalf = std::tan(0.5f * fieldOfView * math::kDeg2Rad);
  // Points behind the camera mirror through it, as a projection does.
  const float z = std::fabs(c.z) < 1e-6f ? 1e-6f : c.z;
  // With a 90 degree field of view and aspect 2, the camera-space point (2, 0, 4) gives x = 0.5 +
  // 1 / 8 = 0.625 and y = 0.5. The returned z is the signed camera-space depth.
  return {0.5f + 0.5f * c.x / (z * tanHalf * aspect), 0.5f + 0.5f * c.y / (z * tanHalf), c.z};
}

Vec3 Camera::screenToViewportPoint(const Vec3& s, float w, float h) const {
  const float rw = std::max(rect.z * w, 1e-6f), rh = std::max(rect.w * h, 1e-6f);
  // For a rect starting at 0.5 with width 0.5 on an 800 pixel screen, x = 600 gives (600 - 400) /
  // 400 = 0.5.
  return {(s.x - rect.x * w) / rw, (s.y - rect.y * h) / rh, s.z};
}

Vec3 Camera::viewportToScreenPoint(const Vec3& v, float w, float h) const {
  return {rect.x * w + v.x * rect.z * w, rect.y * h + v.y * rect.w * h, v.z};
}

void Camera::viewportPointToRay(const Vec2& v, float aspect, Vec3& outOrigin, Vec3& outDirection) const {
  const float tanHalf = std::tan(0.5f * fieldOfView * math::kDeg2Rad);
  // The centre (0.5, 0.5) maps to (0, 0, 1), straight ahead.
  const Vec3 local((2 * v.x - 1) * tanHalf * aspect, (2 * v.y - 1) * tanHalf, 1);
  outDirection = glm::normalize(transform().transformDirection(local));
  outOrigin = transform().position() + outDirection * (nearClipPlane / glm::length(local));
}

void Camera::OnEnable() {
  if (auto* w = object().scene().system<RenderWorld>()) w->add(*this);
}
void Camera::OnDisable() {
  if (auto* w = object().scene().system<RenderWorld>()) w->remove(*this);
}
void Camera::OnDestroy() { OnDisable(); }

}  // namespace shift::platform

#pragma once
// Camera: a perspective view from its object along +z (left-handed: x right,
// y up). The active camera is the enabled camera on an active object with the
// highest depth; among equals the one enabled last, so switching camera rigs by
// activating one and deactivating the other does what it says.
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace shift::platform {

class Camera : public Component {
  SHIFT_CLASS(Camera, Component)

 public:
  float fieldOfView = 60;    // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  float depth = 0;           // higher draws later (on top) and wins the active slot
  Vec4 rect{0, 0, 1, 1};     // viewport x, y, width, height as fractions of the screen

  // The active camera of the current engine's active scene, or nullptr.
  static Camera* main();

  // World to camera space (camera at the origin looking along +z).
  Mat4 worldToCameraMatrix() const;
  // Camera space to clip space for an aspect ratio (width / height), depth 0..1, left-handed.
  Mat4 projectionMatrix(float aspect) const;
  // A world point as viewport coordinates: x, y in 0..1 across this camera's rect (0, 0 bottom
  // left) and z the distance in front of the camera (negative behind it).
  Vec3 worldToViewportPoint(const Vec3& world, float aspect) const;
  // A screen pixel (0, 0 bottom left) as viewport coordinates of this camera's rect; z is kept.
  Vec3 screenToViewportPoint(const Vec3& screen, float screenWidth, float screenHeight) const;
  // Viewport coordinates back to a screen pixel.
  Vec3 viewportToScreenPoint(const Vec3& viewport, float screenWidth, float screenHeight) const;
  // The world-space ray through a viewport point: origin at the near plane, unit direction.
  void viewportPointToRay(const Vec2& viewport, float aspect, Vec3& outOrigin, Vec3& outDirection) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace shift::platform

#pragma once
// Box, sphere and capsule colliders. Sizes are in the object's local units and
// scale with the object's transform.
#include "platform/physics/Collider.h"

namespace shift::platform {

// A box of `size` around `center`.
class BoxCollider : public Collider {
  SHIFT_CLASS(BoxCollider, Collider)

 public:
  Vec3 size{1, 1, 1};

  // Empty when every side is positive and finite; otherwise says which is not.
  std::string problem() const override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
  Vec4 shapeKey() const override { return {size, 0}; }
};

// A sphere of `radius` around `center` (scaled by the largest axis of the object's scale).
class SphereCollider : public Collider {
  SHIFT_CLASS(SphereCollider, Collider)

 public:
  float radius = 0.5f;

  // Empty when the radius is positive and finite.
  std::string problem() const override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
  Vec4 shapeKey() const override { return {radius, 0, 0, 1}; }
};

// A capsule along a local axis (0 = x, 1 = y, 2 = z); `height` includes both caps.
class CapsuleCollider : public Collider {
  SHIFT_CLASS(CapsuleCollider, Collider)

 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  // Empty when radius and height are positive, and direction is 0, 1 or 2.
  std::string problem() const override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
  Vec4 shapeKey() const override { return {radius, height, static_cast<float>(direction), 2}; }
};

}  // namespace shift::platform

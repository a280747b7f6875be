/*
 * Ties colliders to the PhysicsWorld of their scene and builds the Bullet shapes of the primitive
 * ones. Enabling, disabling, refreshing and destruction pass through the base class to the world,
 * while each primitive supplies a check of its data and a shape at a given scale. The check has to
 * pass before makeShape is called.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletGlue.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(Collider) {
  r.field<&Collider::isTrigger>("isTrigger");
  r.field<&Collider::center>("center");
  r.field<&Collider::friction>("friction");
  r.field<&Collider::bounciness>("bounciness");
}
SHIFT_REGISTER(BoxCollider) { r.field<&BoxCollider::size>("size"); }
SHIFT_REGISTER(SphereCollider) { r.field<&SphereCollider::radius>("radius"); }
SHIFT_REGISTER(CapsuleCollider) {
  r.field<&CapsuleCollider::radius>("radius");
  r.field<&CapsuleCollider::height>("height");
  r.field<&CapsuleCollider::direction>("direction");
}

Transform& Collision::transform() const { return object->transform(); }
Transform& ControllerColliderHit::transform() const { return object->transform(); }

Collider::Collider() = default;

Collider::~Collider() {
  // A collider destroyed while in the world must be taken out first, or the world would keep a
  // dangling pointer.
  if (world_) world_->removeCollider(*this);
}

const std::string& Collider::tag() const { return object().tag(); }
bool Collider::compareTag(std::string_view t) const { return object().compareTag(t); }

void Collider::refresh() {
  if (world_) world_->refreshCollider(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::of(object().scene())) w->addCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->removeCollider(*this);
}

namespace {
// Rejects NaN and infinity as well as zero and negative values.
bool positive(float v) { return std::isfinite(v) && v > 0; }
float maxAbs(const Vec3& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
}  // namespace

std::string BoxCollider::problem() const {
  if (!positive(size.x) || !positive(size.y) || !positive(size.z))
    return fmt::format("size ({}, {}, {}) must be positive on every axis", size.x, size.y, size.z);
  return {};
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) {
  // Bullet takes half extents; the absolute value keeps them positive under a mirrored scale.
  Vec3 half = glm::abs(size * scale) * 0.5f;
  auto box = std::make_unique<btBoxShape>(toBt(half));
  // The margin sits inside the box; keep it small for thin walls so the box keeps its size.
  float smallest = std::min({half.x, half.y, half.z});
  // A wall 0.1 thick has a half extent of 0.05 and gets a margin of 0.01; from a half extent of
  // 0.2 upward the cap of 0.04 applies.
  box->setMargin(std::min(0.04f, smallest * 0.2f));
  return box;
}

std::string SphereCollider::problem() const {
  if (!positive(radius)) return fmt::format("radius {} must be positive", radius);
  return {};
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) {
  // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, -3, 2)
  // becomes 1.5.
  return std::make_unique<btSphereShape>(radius * maxAbs(scale));
}

std::string CapsuleCollider::problem() const {
  if (!positive(radius)) return fmt::format("radius {} must be positive", radius);
  if (!positive(height)) return fmt::format("height {} must be positive", height);
  if (direction < 0 || direction > 2) return fmt::format("direction {} must be 0 (x), 1 (y) or 2 (z)", direction);
  return {};
}

// Height follows the scale along the capsule's axis, radius the larger of the other two. Radius
// 0.5 and height 2 along y at scale (2, 3, 1) give a radius of 1 and a cylinder of 6 - 2 = 4. A
// height shorter than both caps leaves a sphere.
std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) {
  Vec3 s = glm::abs(scale);
  float along = direction == 0 ? s.x : direction == 1 ? s.y : s.z;
  float across = direction == 0 ? std::max(s.y, s.z) : direction == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  float r = radius * across;
  float cylinder = std::max(0.0f, height * along - 2 * r);
  if (direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace shift::platform

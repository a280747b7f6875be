#include "platform/physics/CharacterController.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <cmath>

#include "platform/physics/BulletGlue.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Time.h"

namespace shift::platform {

SHIFT_REGISTER(CharacterController) {
  r.field<&CharacterController::height>("height");
  r.field<&CharacterController::radius>("radius");
  r.field<&CharacterController::slopeLimit>("slopeLimit");
  r.field<&CharacterController::stepOffset>("stepOffset");
  r.field<&CharacterController::skinWidth>("skinWidth");
}

struct CharacterController::Sweep {
  float fraction = 1;
  Vec3 point{0};
  Vec3 normal{0};
  Collider* collider = nullptr;
};

namespace {

bool solidFor(const btCollisionObject* self, int layer, const btCollisionObject* o) {
  if (o == self) return false;
  int f = o->getUserIndex();
  if (f & (proxy::kTrigger | proxy::kNoCollide)) return false;
  if (!o->hasContactResponse()) return false;
  return (Physics::collisionMask(layer) & layerBit(o->getUserIndex2())) != 0;
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btCollisionObject* s, int l, const btVector3& from, const btVector3& to, const btVector3& d)
      : ClosestConvexResultCallback(from, to), self(s), layer(l), dir(d) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    return solidFor(self, layer, static_cast<const btCollisionObject*>(p->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces we move away from (the floor under a sideways move) do not stop us.
    if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
    child = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart < 0 ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const btCollisionObject* self;
  int layer;
  btVector3 dir;
  int child = -1;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const btCollisionObject* s, int l) : self(s), layer(l) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    return solidFor(self, layer, static_cast<const btCollisionObject*>(p->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float d = cp.getDistance();
    if (d >= 0) return 0;
    // Bullet's normal points from object 1 toward object 0.
    btVector3 n = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    push += n * (-d);
    ++count;
    return 0;
  }
  const btCollisionObject* self;
  int layer;
  btVector3 push{0, 0, 0};
  int count = 0;
};

}  // namespace

std::string CharacterController::problem() const {
  if (!std::isfinite(radius) || radius <= 0) return fmt::format("radius {} must be positive", radius);
  if (!std::isfinite(height) || height <= 0) return fmt::format("height {} must be positive", height);
  if (!(slopeLimit >= 0 && slopeLimit <= 90)) return fmt::format("slopeLimit {} must lie in 0..90", slopeLimit);
  return {};
}

std::unique_ptr<btCollisionShape> CharacterController::makeShape(const Vec3& scale) {
  float s = std::max({scale.x, scale.y, scale.z});
  float r = radius * s;
  return std::make_unique<btCapsuleShape>(r, std::max(0.0f, height * s - 2 * r));
}

void CharacterController::place(const Vec3& capsuleCenter) {
  btTransform t(btQuaternion::getIdentity(), toBt(capsuleCenter));
  object_->setWorldTransform(t);
  object_->setInterpolationWorldTransform(t);
  world_->bullet().updateSingleAabb(object_.get());
}

void CharacterController::syncFromTransform() {
  Vec3 p = transform().position();
  if (p == lastPos_) return;
  lastPos_ = p;
  place(p + poseOffset_);
}

bool CharacterController::sweep(const Vec3& from, const Vec3& dir, float length, Sweep& out) const {
  btVector3 a = toBt(from), b = toBt(from + dir * length);
  SweepCallback cb(object_.get(), object().layer(), a, b, toBt(dir));
  auto* shape = static_cast<btConvexShape*>(shape_.get());
  world_->bullet().convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), a),
                                   btTransform(btQuaternion::getIdentity(), b), cb);
  if (!cb.hasHit()) return false;
  out.fraction = cb.m_closestHitFraction;
  out.point = toVec(cb.m_hitPointWorld);
  out.normal = toVec(cb.m_hitNormalWorld.normalized());
  out.collider = colliderOf(cb.m_hitCollisionObject, cb.child);
  return true;
}

void CharacterController::recover(Vec3& pos) {
  for (int i = 0; i < 4; ++i) {
    place(pos);
    PenetrationCallback cb(object_.get(), object().layer());
    world_->bullet().contactTest(object_.get(), cb);
    if (cb.count == 0) return;
    btVector3 push = cb.push / static_cast<float>(cb.count);
    if (push.length2() < 1e-10f) return;
    pos += toVec(push) * 1.05f;
  }
}

int CharacterController::classify(const Vec3& point, const Vec3& middle) const {
  auto* capsule = static_cast<const btCapsuleShape*>(shape_.get());
  float half = capsule->getHalfHeight();
  if (point.y < middle.y - half) return CollisionBelow;
  if (point.y > middle.y + half) return CollisionAbove;
  return CollisionSides;
}

void CharacterController::record(Collider* c, const Vec3& point, const Vec3& normal, const Vec3& dir, float length) {
  if (!c) return;
  for (int i = 0; i < hitCount_; ++i)
    if (hits_[i].collider == c) return;
  if (hitCount_ == kMaxHits) return;
  ControllerColliderHit& h = hits_[hitCount_++];
  h.controller = this;
  h.collider = c;
  h.rigidbody = c->attachedRigidbody();
  h.object = &c->object();
  h.point = point;
  h.normal = normal;
  h.moveDirection = dir;
  h.moveLength = length;
}

Vec3 CharacterController::slide(Vec3 pos, const Vec3& motion, bool horizontal, bool downward) {
  float walkable = std::cos(slopeLimit * math::kDeg2Rad);
  Vec3 remaining = motion;
  for (int iter = 0; iter < 4; ++iter) {
    float len = glm::length(remaining);
    if (len < 1e-6f) break;
    Vec3 dir = remaining / len;
    Sweep s;
    // Sweep a skin further than the move so touching surfaces are found (and reported).
    if (!sweep(pos, dir, len + skinWidth, s)) {
      pos += remaining;
      break;
    }
    float travel = std::clamp(s.fraction * (len + skinWidth) - skinWidth, 0.0f, len);
    pos += dir * travel;
    record(s.collider, s.point, s.normal, dir, len);
    flags_ |= classify(s.point, pos);
    Vec3 n = s.normal;
    if (horizontal && n.y < walkable && n.y > 0) n = math::normalize(Vec3(n.x, 0, n.z));
    Vec3 left = remaining - dir * travel;
    if (downward && s.normal.y >= walkable) break;  // landed on walkable ground: no sliding down it
    left -= n * glm::dot(left, n);
    if (horizontal) left.y = std::min(left.y, 0.0f);
    remaining = left;
  }
  return pos;
}

int CharacterController::Move(const Vec3& motion) {
  if (!world_ || !std::isfinite(motion.x + motion.y + motion.z)) return CollisionNone;
  hitCount_ = 0;
  flags_ = CollisionNone;
  bool wasGrounded = grounded_;
  Vec3 startObject = transform().position();
  Vec3 pos = startObject + poseOffset_;
  Vec3 start = pos;
  recover(pos);
  Vec3 horizontal(motion.x, 0, motion.z);
  float raised = 0;
  if (motion.y > 0) pos = slide(pos, Vec3(0, motion.y, 0), false, false);
  if (glm::length(horizontal) > 1e-7f) {
    if (wasGrounded && stepOffset > 0) {
      int keep = flags_;
      int hits = hitCount_;
      Vec3 before = pos;
      pos = slide(pos, Vec3(0, stepOffset, 0), false, false);
      raised = pos.y - before.y;
      flags_ = keep;  // the step-up probe is not a touch of its own
      hitCount_ = hits;
    }
    pos = slide(pos, horizontal, true, false);
  }
  float down = raised + (motion.y < 0 ? -motion.y : 0);
  if (down > 0) pos = slide(pos, Vec3(0, -down, 0), false, true);
  place(pos);
  transform().setPosition(pos - poseOffset_);
  lastPos_ = transform().position();
  grounded_ = (flags_ & CollisionBelow) != 0;
  float dt = Time::deltaTime();
  velocity_ = dt > 0 ? (pos - start) / dt : Vec3(0);
  // Report after the move is complete; a callback may move the controller again.
  int count = hitCount_;
  ControllerColliderHit local[kMaxHits];
  for (int i = 0; i < count; ++i) local[i] = hits_[i];
  for (int i = 0; i < count && world_; ++i) world_->deliverControllerHit(*this, local[i]);
  return flags_;
}

bool CharacterController::SimpleMove(const Vec3& speed) {
  float dt = Time::deltaTime();
  Move(Vec3(speed.x * dt, Physics::gravity().y * dt, speed.z * dt));
  return grounded_;
}

void CharacterController::applyRootMotion(const Vec3& worldDelta, const Quat& deltaRotation) {
  Move(worldDelta);
  transform().setRotation(transform().rotation() * deltaRotation);
}

}  // namespace shift::platform

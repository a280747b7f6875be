/*
 * Moves an upright capsule through the Bullet world by displacements instead of forces. Move
 * pushes the capsule out of overlaps, then calls slide for the upward, sideways and downward
 * parts, which sweeps the shape and turns the leftover motion along what it hits. Sweeps and the
 * closing touch test both fill hits_, while of the helpers only slide adds to flags_; Move clears
 * both at its start. Hits are delivered last, once the transform, grounded_ and velocity_ are up
 * to date.
 */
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

// The filter shared by sweeps, overlap tests and the neighbour search, so they agree on what is
// solid. An object's user index carries the proxy flags and its second user index the layer, which
// is tested against the collision mask of the capsule's layer.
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
  // Returning the current closest fraction leaves the search as it was, so a rejected surface
  // cannot hide a later one. For a move along (1, 0, 0) a flat floor's normal (0, 1, 0) gives a
  // dot product of 0 and is skipped; a wall facing the move gives -1 and counts.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces we move away from (the floor under a sideways move) do not stop us.
    if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
    // Bullet reports a child of a compound with shape part -1 and the child's number as triangle
    // index. A mesh triangle has a part of 0 or more, so it yields -1, meaning no child.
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
  // Sums normal times depth over the penetrating points; recover divides by count to get an
  // average push. Points with a gap of zero or more add nothing.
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

// The solid objects whose broadphase boxes reach a box: the candidates for touching the capsule.
struct NeighbourCallback : btBroadphaseAabbCallback {
  static constexpr int kCapacity = 32;
  NeighbourCallback(const btCollisionObject* s, int l) : self(s), layer(l) {}
  bool process(const btBroadphaseProxy* p) override {
    auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
    // Once 32 objects are stored, further ones are left out, which keeps the write inside the
    // array.
    if (count < kCapacity && solidFor(self, layer, o)) found[count++] = o;
    return count < kCapacity;
  }
  const btCollisionObject* self;
  int layer;
  btCollisionObject* found[kCapacity] = {};
  int count = 0;
};

// The closest point of each collider of one neighbour within `reach` of the capsule (a body with
// several colliders may touch with more than one).
struct TouchCallback : btCollisionWorld::ContactResultCallback {
  static constexpr int kCapacity = 8;
  struct Touch {
    Collider* collider = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    float distance = 0;
  };
  // The raised threshold makes Bullet report points that are still separated by up to reach, not
  // just overlapping ones.
  TouchCallback(const btCollisionObject* s, float reach) : self(s) { m_closestDistanceThreshold = reach; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                           const btCollisionObjectWrapper* w1, int part1, int index1) override {
    float d = cp.getDistance();
    // Written as a negated comparison so that a NaN distance is rejected too.
    if (!(d <= m_closestDistanceThreshold)) return 0;
    bool selfFirst = w0->getCollisionObject() == self;
    int part = selfFirst ? part1 : part0;
    int index = selfFirst ? index1 : index0;
    // Part and index must come from the other object's side, which may be either wrapper. A
    // negative part marks the index as a compound child; otherwise -1 is passed.
    Collider* c = colliderOf(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(), part < 0 ? index : -1);
    if (!c) return 0;
    Touch* t = nullptr;
    for (int i = 0; i < count && !t; ++i)
      if (touches[i].collider == c) t = &touches[i];
    // Keeps the closest point per collider: after 0.015, a point at 0.010 replaces it and one at
    // 0.018 is dropped.
    if (t && d >= t->distance) return 0;
    if (!t) {
      if (count == kCapacity) return 0;
      t = &touches[count++];
    }
    t->collider = c;
    t->distance = d;
    // Bullet's normal points from object 1 toward object 0; we want it toward the capsule.
    t->normal = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    t->point = selfFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
    return 0;
  }
  const btCollisionObject* self;
  Touch touches[kCapacity];
  int count = 0;
};

// Slack over the skin so a capsule resting exactly a skin away still counts as touching.
constexpr float kTouchTolerance = 1e-3f;

}  // namespace

// The range test on slopeLimit is negated as a whole, so NaN is reported as well.
std::string CharacterController::problem() const {
  if (!std::isfinite(radius) || radius <= 0) return fmt::format("radius {} must be positive", radius);
  if (!std::isfinite(height) || height <= 0) return fmt::format("height {} must be positive", height);
  if (!(slopeLimit >= 0 && slopeLimit <= 90)) return fmt::format("slopeLimit {} must lie in 0..90", slopeLimit);
  return {};
}

// Scales by the largest axis so the capsule stays round. Bullet wants the length of the cylinder
// without caps: height 2 and radius 0.5 at scale 1 give 1. A height below two radii is clamped to
// a cylinder of 0, which makes a sphere.
std::unique_ptr<btCollisionShape> CharacterController::makeShape(const Vec3& scale) {
  float s = std::max({scale.x, scale.y, scale.z});
  float r = radius * s;
  return std::make_unique<btCapsuleShape>(r, std::max(0.0f, height * s - 2 * r));
}

// The rotation is always identity, so turning the object never tilts the capsule. Updating the box
// at once lets broadphase queries see the new place before the next physics step.
void CharacterController::place(const Vec3& capsuleCenter) {
  btTransform t(btQuaternion::getIdentity(), toBt(capsuleCenter));
  object_->setWorldTransform(t);
  object_->setInterpolationWorldTransform(t);
  world_->bullet().updateSingleAabb(object_.get());
}

// Picks up positions set from outside Move. The capsule is put there directly, with no sweep or
// push-out; Move stores its own result in lastPos_, so that one is not applied again.
void CharacterController::syncFromTransform() {
  Vec3 p = transform().position();
  if (p == lastPos_) return;
  lastPos_ = p;
  place(p + poseOffset_);
}

// Expects dir to be a unit vector, since length scales it, and the returned fraction is relative
// to length. On a miss it returns false and leaves out untouched.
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
  // Each pass places the capsule first so the contact test measures the current pos. Leaving one
  // surface may enter another, hence several passes, capped at four.
  for (int i = 0; i < 4; ++i) {
    place(pos);
    PenetrationCallback cb(object_.get(), object().layer());
    world_->bullet().contactTest(object_.get(), cb);
    if (cb.count == 0) return;
    btVector3 push = cb.push / static_cast<float>(cb.count);
    // Opposing pushes, as between two walls, can cancel out; then there is no direction to go and
    // the loop gives up.
    if (push.length2() < 1e-10f) return;
    // The extra 5 percent clears the surface: two points each 0.1 deep average to 0.1 and move the
    // capsule 0.105.
    pos += toVec(push) * 1.05f;
  }
}

// Compares the point with the ends of the cylinder part, so a cap counts as above or below and the
// straight part as sides. With a half height of 0.5 and the middle at y 1, points under 0.5 are
// below and points over 1.5 are above.
int CharacterController::classify(const Vec3& point, const Vec3& middle) const {
  auto* capsule = static_cast<const btCapsuleShape*>(shape_.get());
  float half = capsule->getHalfHeight();
  if (point.y < middle.y - half) return CollisionBelow;
  if (point.y > middle.y + half) return CollisionAbove;
  return CollisionSides;
}

void CharacterController::record(Collider* c, const Vec3& point, const Vec3& normal, const Vec3& dir, float length) {
  if (!c) return;
  // The first hit on a collider wins, so a swept hit keeps its own segment's direction and length
  // when recordTouching meets the same collider later.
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

// Needs the capsule already placed, as the search box comes from its Bullet transform. The
// broadphase narrows the world to candidates, then a pair test measures each. Hits found here
// carry the whole motion, and a zero direction when there was none.
void CharacterController::recordTouching(const Vec3& motion) {
  // A negative or non-finite skin counts as zero, so reach stays positive.
  float skin = std::isfinite(skinWidth) && skinWidth > 0 ? skinWidth : 0.0f;
  float reach = skin + kTouchTolerance;
  btVector3 lo, hi;
  shape_->getAabb(object_->getWorldTransform(), lo, hi);
  btVector3 grow(reach, reach, reach);
  NeighbourCallback neighbours(object_.get(), object().layer());
  world_->bullet().getBroadphase()->aabbTest(lo - grow, hi + grow, neighbours);
  float length = glm::length(motion);
  Vec3 dir = length > 1e-7f ? motion / length : Vec3(0);
  for (int i = 0; i < neighbours.count && hitCount_ < kMaxHits; ++i) {
    TouchCallback touch(object_.get(), reach);
    world_->bullet().contactPairTest(object_.get(), neighbours.found[i], touch);
    for (int k = 0; k < touch.count; ++k) {
      const TouchCallback::Touch& t = touch.touches[k];
      record(t.collider, toVec(t.point), math::normalize(toVec(t.normal)), dir, length);
    }
  }
}

Vec3 CharacterController::slide(Vec3 pos, const Vec3& motion, bool horizontal, bool downward) {
  float walkable = std::cos(slopeLimit * math::kDeg2Rad);
  Vec3 remaining = motion;
  // Each round goes up to one surface and keeps what motion is left; the cap of four ends the
  // bouncing in tight corners.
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
    // Stops a skin short of the surface. With len 0.5, skin 0.02 and fraction 0.5 the hit lies
    // 0.26 away and the capsule travels 0.24. If it already stands inside the skin, the clamp
    // gives 0 rather than a step back.
    float travel = std::clamp(s.fraction * (len + skinWidth) - skinWidth, 0.0f, len);
    pos += dir * travel;
    record(s.collider, s.point, s.normal, dir, len);
    flags_ |= classify(s.point, pos);
    Vec3 n = s.normal;
    // Flattens the normal of a too steep slope so a sideways move treats it as an upright wall. At
    // a 45 degree limit walkable is about 0.707, so a 60 degree slope with n.y 0.5 is flattened.
    if (horizontal && n.y < walkable && n.y > 0) n = math::normalize(Vec3(n.x, 0, n.z));
    Vec3 left = remaining - dir * travel;
    if (downward && s.normal.y >= walkable) break;  // landed on walkable ground: no sliding down it
    // Removes the part of the leftover that goes into the surface and keeps the part along it.
    left -= n * glm::dot(left, n);
    // A sideways pass never gains height; climbing comes from the step-up that Move makes
    // beforehand.
    if (horizontal) left.y = std::min(left.y, 0.0f);
    remaining = left;
  }
  return pos;
}

int CharacterController::Move(const Vec3& motion) {
  // The sum is non-finite when any component is NaN or infinite, so one test covers all three.
  // This exit leaves the results of the previous move in place.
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
    // Only a capsule that ended its last move grounded steps up, so obstacles met in mid-air are
    // not climbed.
    if (wasGrounded && stepOffset > 0) {
      int keep = flags_;
      int hits = hitCount_;
      Vec3 before = pos;
      pos = slide(pos, Vec3(0, stepOffset, 0), false, false);
      // The height really gained, which a low ceiling may cut short; the downward pass takes back
      // exactly this much.
      raised = pos.y - before.y;
      flags_ = keep;  // the step-up probe is not a touch of its own
      hitCount_ = hits;
    }
    pos = slide(pos, horizontal, true, false);
  }
  // With a raise of 0.3 and motion.y -0.1 the capsule sweeps 0.4 down, and a ledge under it stops
  // it early, which completes the climb.
  float down = raised + (motion.y < 0 ? -motion.y : 0);
  if (down > 0) pos = slide(pos, Vec3(0, -down, 0), false, true);
  place(pos);
  // What the capsule rests against counts as touched even when no sweep went into it: a robot
  // standing still must still feel the one punching its side.
  recordTouching(motion);
  transform().setPosition(pos - poseOffset_);
  // Reads the position back from the transform because syncFromTransform compares for exact
  // equality.
  lastPos_ = transform().position();
  grounded_ = (flags_ & CollisionBelow) != 0;
  float dt = Time::deltaTime();
  // Start was taken before recover, so being pushed out of an overlap shows in the velocity.
  velocity_ = dt > 0 ? (pos - start) / dt : Vec3(0);
  // Report after the move is complete; a callback may move the controller again.
  int count = hitCount_;
  // A nested Move overwrites hits_, hence the local copy. The world is checked before each
  // delivery because a callback may take the controller out of it.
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

// Hit callbacks run inside Move, so they still see the old rotation. The turn is multiplied on the
// right, which applies it in the object's own axes.
void CharacterController::applyRootMotion(const Vec3& worldDelta, const Quat& deltaRotation) {
  Move(worldDelta);
  transform().setRotation(transform().rotation() * deltaRotation);
}

}  // namespace shift::platform

/*
 * Answers ray queries against the Bullet world, either for the nearest hit or for all of them.
 * castNearest and castAll each build a Walker and hand it to the broadphase, which calls process
 * for objects whose bounds the ray may cross. process filters them and passes each remaining shape
 * to test, where rayShape finds the exact hit. Hits are fractions of from -> to, and a nearest
 * search shrinks its limit with each one it accepts.
 */
#include "platform/physics/RayCast.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "platform/physics/BulletGlue.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Object.h"

namespace shift::platform {

namespace {

bool layerPasses(const Collider* c, const RayFilter& f) {
  return c && (f.layerMask & layerBit(c->object().layer())) != 0 && (f.hitTriggers || !c->isTrigger);
}

// Ray against a box in its own frame: entering hits only, like Bullet (no hit from inside).
bool rayBox(const btVector3& o, const btVector3& d, const btVector3& half, float& t, btVector3& n) {
  // Clips the ray to the three slabs of the box, keeping the latest entry and the earliest exit.
  // With half 1, o.z -3 and d.z 4 the z slab gives t1 0.5 and t2 1, so t is 0.5 and the normal
  // points to -z.
  float tmin = 0, tmax = 1;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    float t1 = (-half[i] - o[i]) * inv, t2 = (half[i] - o[i]) * inv;
    float s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0) return false;
  t = tmin;
  n = btVector3(0, 0, 0);
  n[axis] = sign;
  return true;
}

bool raySphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& n) {
  // Solves a*t^2 + 2*b*t + c = 0 and takes the smaller root, the entry point. From (-3,0,0) along
  // (4,0,0) with r 1: a 16, b -12, c 8, disc 16, root 0.5.
  float a = d.dot(d);
  float b = o.dot(d);
  float c = o.dot(o) - r * r;
  if (c <= 0 || a <= 0) return false;  // starts inside
  float disc = b * b - a * c;
  if (disc < 0) return false;
  float root = (-b - std::sqrt(disc)) / a;
  if (root < 0 || root > 1) return false;
  t = root;
  n = (o + d * root).normalized();
  return true;
}

// The nearest hit of one shape placed at `at`, as a fraction of from -> to.
bool rayShape(const btCollisionObject* owner, const btCollisionShape* shape, const btTransform& at,
              const btVector3& from, const btVector3& to, float limit, float& t, btVector3& n) {
  int type = shape->getShapeType();
  if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) {
    // Moving the ray into the shape's frame leaves the fraction unchanged, as the transform is
    // rigid, so only the normal has to be turned back.
    btTransform inv = at.inverse();
    btVector3 o = inv * from;
    btVector3 d = inv.getBasis() * (to - from);
    bool hit = type == BOX_SHAPE_PROXYTYPE
                   ? rayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n)
                   : raySphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
    if (!hit || t >= limit) return false;
    n = at.getBasis() * n;
    return true;
  }
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  // Seeding the callback with limit lets Bullet drop hits that lie farther.
  cb.m_closestHitFraction = limit;
  btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
  btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(owner), shape, at, cb);
  if (!cb.hasHit() || cb.m_closestHitFraction >= limit) return false;
  t = cb.m_closestHitFraction;
  n = cb.m_hitNormalWorld.normalized();
  return true;
}

struct Walker : btBroadphaseRayCallback {
  Walker(const btVector3& f, const btVector3& t, const RayFilter& fl, RayHit* n, std::vector<RayHit>* a)
      : from(f), to(t), filter(fl), nearest(n), all(a) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[static_cast<size_t>(i)] = m_rayDirectionInverse[i] < 0.0f;
    }
    length = (to - from).length();
    // The inverse direction comes from a unit vector, so this limit is a distance and not a
    // fraction.
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    int flags = o->getUserIndex();
    if (flags & proxy::kNoCollide) return true;
    if (!filter.hitTriggers && (flags & proxy::kTrigger)) return true;
    if (filter.ignoreBody && rigidbodyOf(o) == filter.ignoreBody) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& at = o->getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        // Child i maps to its own collider; layer and trigger state are checked for each because
        // one body can carry colliders of several objects.
        Collider* c = colliderOf(o, i);
        if (!layerPasses(c, filter)) continue;
        test(o, c, compound->getChildShape(i), at * compound->getChildTransform(i));
      }
      return true;
    }
    Collider* c = colliderOf(o, -1);
    if (layerPasses(c, filter)) test(o, c, shape, at);
    return true;
  }

  void test(const btCollisionObject* o, Collider* c, const btCollisionShape* shape, const btTransform& at) {
    // rayShape rejects t >= limit, so a hit exactly at `to` does not count, and on a tie the first
    // one found stays.
    float limit = all ? 1.0f : nearest->fraction;
    float t = 1;
    btVector3 n;
    if (!rayShape(o, shape, at, from, to, limit, t, n)) return;
    RayHit h{t, n, o, c};
    if (all) {
      all->push_back(h);
      return;
    }
    *nearest = h;
    m_lambda_max = t * length;  // nothing farther matters now
  }

  btVector3 from, to;
  const RayFilter& filter;
  RayHit* nearest;
  std::vector<RayHit>* all;
  float length = 0;
};

}  // namespace

bool castNearest(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RayFilter& filter,
                 RayHit& out) {
  // The walk reads out.fraction as its limit, and a null object afterwards means a miss, so old
  // contents must go first.
  out = RayHit{};
  out.fraction = 1;
  Walker w(from, to, filter, &out, nullptr);
  world.getBroadphase()->rayTest(from, to, w);
  return out.object != nullptr;
}

void castAll(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RayFilter& filter,
             std::vector<RayHit>& out) {
  Walker w(from, to, filter, nullptr, &out);
  world.getBroadphase()->rayTest(from, to, w);
}

}  // namespace shift::platform

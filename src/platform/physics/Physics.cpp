/*
 * Holds the process-wide physics settings and forwards ray casts to the active scene's world. The
 * layer matrix, its version counter and gravity live in function-local statics; worlds keep copies
 * of what they last applied and compare them at each step, so a setter here does not touch a world
 * directly. Without an active world the queries report no hit.
 */
#include "platform/physics/Physics.h"

#include <array>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {

namespace {
// Row a has bit b set when layers a and b collide. Both rows of a pair are written together, so
// the matrix stays symmetric and either row may be asked.
std::array<uint32_t, 32>& matrix() {
  static std::array<uint32_t, 32> m = [] {
    std::array<uint32_t, 32> all{};
    all.fill(kAllLayers);
    return all;
  }();
  return m;
}
uint32_t& version() {
  static uint32_t v = 0;
  return v;
}
Vec3 earthGravity() { return {0, -9.81f, 0}; }
Vec3& gravityValue() {
  static Vec3 g = earthGravity();
  return g;
}
// Puts the matrix and gravity back to their defaults on a registry reset; the version still moves
// forward, so a living world notices.
[[maybe_unused]] const bool kReset = Registry::addResetHook([] {
  Physics::resetLayerCollisions();
  Physics::setGravity(earthGravity());
});
}  // namespace

Transform& RaycastHit::transform() const { return object->transform(); }

PhysicsWorld* Physics::activeWorld() {
  if (!Engine::hasCurrent()) return nullptr;
  return PhysicsWorld::of(Engine::current().activeScene());
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& outHit,
                      uint32_t layerMask, bool hitTriggers) {
  PhysicsWorld* w = activeWorld();
  return w && w->raycast(origin, direction, maxDistance, outHit, layerMask, hitTriggers);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      bool hitTriggers) {
  RaycastHit hit;
  // Passing a RaycastHit selects the other overload; the hit itself is thrown away.
  return raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

int Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& outHits,
                        uint32_t layerMask, bool hitTriggers) {
  outHits.clear();
  PhysicsWorld* w = activeWorld();
  return w ? w->raycastAll(origin, direction, maxDistance, outHits, layerMask, hitTriggers) : 0;
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto& m = matrix();
  // Moves even when the bit already had this value, which costs each world one needless
  // re-filtering.
  ++version();
  if (ignore) {
    // Ignoring layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
    m[static_cast<size_t>(a)] &= ~layerBit(b);
    m[static_cast<size_t>(b)] &= ~layerBit(a);
  } else {
    m[static_cast<size_t>(a)] |= layerBit(b);
    m[static_cast<size_t>(b)] |= layerBit(a);
  }
}

bool Physics::getIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (matrix()[static_cast<size_t>(a)] & layerBit(b)) == 0;
}

uint32_t Physics::collisionMask(int layer) {
  if (layer < 0 || layer > 31) return kAllLayers;
  return matrix()[static_cast<size_t>(layer)];
}

void Physics::resetLayerCollisions() {
  matrix().fill(kAllLayers);
  ++version();
}

uint32_t Physics::layerMatrixVersion() { return version(); }

Vec3 Physics::gravity() { return gravityValue(); }
void Physics::setGravity(const Vec3& g) { gravityValue() = g; }

}  // namespace shift::platform

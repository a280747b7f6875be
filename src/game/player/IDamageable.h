#pragma once
// IDamageable: what every weapon of the game damages. A plain interface, not a component:
// a component that can take damage derives from its behaviour base and from IDamageable,
// and a weapon finds it on the root object of what it hit with findDamageable()
// (the same as getComponent<IDamageable>()).
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace shift::game {

class IDamageable {
 public:
  virtual ~IDamageable() = default;

  // Takes damageValue points at hitPosition (world) with the surface's hitNormal; doLeak asks
  // a hull to open a leak there (every weapon passes true, targets without a hull ignore it).
  virtual void DoDamage(float damageValue, platform::Vec3 hitPosition, platform::Vec3 hitNormal,
                        bool doLeak) = 0;

 protected:
  IDamageable() = default;
  IDamageable(const IDamageable&) = default;
  IDamageable& operator=(const IDamageable&) = default;
};

// The first live component of obj (in component order) that implements IDamageable, or nullptr.
inline IDamageable* findDamageable(const platform::SceneObject& obj) {
  return obj.getComponent<IDamageable>();
}

}  // namespace shift::game

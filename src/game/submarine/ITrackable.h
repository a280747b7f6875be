#pragma once
// ITrackable: what a guided missile can follow. Like IDamageable a plain interface mixed into a
// component; a missile finds it on an object with findTrackable().
#include "platform/scene/Object.h"

namespace shift::platform {
class Rigidbody;
}

namespace shift::game {

class ITrackable {
 public:
  virtual ~ITrackable() = default;
  // The scene object followed.
  virtual platform::SceneObject& GetGameObject() = 0;
  // Its transform.
  virtual platform::Transform& GetTransform() = 0;
  // Its rigid body, or nullptr when it has none.
  virtual platform::Rigidbody* GetRigidBody() = 0;

 protected:
  ITrackable() = default;
  ITrackable(const ITrackable&) = default;
  ITrackable& operator=(const ITrackable&) = default;
};

// The first live component of obj that implements ITrackable, or nullptr.
inline ITrackable* findTrackable(const platform::SceneObject& obj) { return obj.getComponent<ITrackable>(); }

}  // namespace shift::game

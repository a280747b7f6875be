#pragma once
// SubmarineTrackable: makes the player's submarine something the enemy's guided missiles can
// follow (they take the ITrackable of the object tagged "Player" when they are launched).
#include "game/submarine/ITrackable.h"
#include "platform/scene/Object.h"

namespace shift::game {

class SubmarineTrackable : public platform::Behaviour, public ITrackable {
  SHIFT_CLASS(SubmarineTrackable, platform::Behaviour)

 public:
  platform::SceneObject& GetGameObject() override { return object(); }
  platform::Transform& GetTransform() override { return transform(); }
  platform::Rigidbody* GetRigidBody() override;
};

}  // namespace shift::game

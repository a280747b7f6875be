#pragma once
// TorpedoTarget: a destructible target of the submarine mode, damageable and trackable. It starts
// with startingHpValue hit points; a hit takes damageValue off, and at 0 or below it is removed
// and one more destroyed target is stored under "enemydie" for the score (GameManager) to count.
//
// "enemydie" counts targets not yet scored rather than being a flag, so two targets destroyed in
// one frame score two points and a target that appears later leaves uncounted points alone; a
// stored 1 still means one point. A target counts once however many hits land in its last frame.
// destroyedEffect (optional) is copied where it stood, for the blast and its sound.
#include "game/player/IDamageable.h"
#include "game/submarine/ITrackable.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::game {

class TorpedoTarget : public platform::Behaviour, public IDamageable, public ITrackable {
  SHIFT_CLASS(TorpedoTarget, platform::Behaviour)

 public:
  float startingHpValue = 0;  // hit points at the start
  float hpValue = 0;          // hit points left
  platform::TemplateRef destroyedEffect;  // may stay empty

  void Start() override;
  void DoDamage(float damageValue, platform::Vec3 hitPosition, platform::Vec3 hitNormal, bool doLeak) override;
  platform::SceneObject& GetGameObject() override { return object(); }
  platform::Transform& GetTransform() override { return transform(); }
  platform::Rigidbody* GetRigidBody() override;
};

}  // namespace shift::game

#include "game/missions/EnemyAI.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/state/CalledNames.h"
#include "game/state/SavedKeys.h"
#include "game/state/Tags.h"
#include "game/player/PlayerController.h"
#include "platform/anim/Animator.h"
#include "platform/kit/CharacterBase.h"
#include "platform/kit/Damage.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/store/Store.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(EnemyAI) {
  r.field<&EnemyAI::Player>("Player");
  r.field<&EnemyAI::Distance>("Distance");
  r.field<&EnemyAI::RotationDamping>("RotationDamping");
  r.field<&EnemyAI::Speed>("Speed");
  r.field<&EnemyAI::MyAnimator>("MyAnimator", Access::ReadOnly);
  r.field<&EnemyAI::MoveVector>("MoveVector", Access::ReadOnly);
  r.field<&EnemyAI::playerHits>("playerHits", Access::ReadOnly);
  r.field<&EnemyAI::DeadCount>("DeadCount", Access::ReadOnly);
  r.field<&EnemyAI::DeadSTate>("DeadSTate", Access::ReadOnly);
  r.field<&EnemyAI::IsDead>("IsDead", Access::ReadOnly);
  r.field<&EnemyAI::myController>("myController", Access::ReadOnly);
  r.field<&EnemyAI::punchDistance>("punchDistance");
  r.field<&EnemyAI::chaseDistance>("chaseDistance");
  r.field<&EnemyAI::blowDamage>("blowDamage");
  r.field<&EnemyAI::blowReach>("blowReach");
  r.field<&EnemyAI::blowInterval>("blowInterval");
  r.field<&EnemyAI::blowsLanded>("blowsLanded", Access::ReadOnly);
  r.method<&EnemyAI::DisableGetHit>("DisableGetHit");
  r.method<&EnemyAI::TakePunch>("TakePunch");
}

void EnemyAI::Start() {
  myController = getComponent<platform::CharacterController>();
  MyAnimator = getComponent<platform::Animator>();
  Player = object().scene().findWithTag(tags::PlayerCar);
}

void EnemyAI::Update() {
  if (IsDead) return;
  const float dt = platform::Time::deltaTime();

  // A constant fall speed, not an accelerating one; the light press on the ground keeps the
  // controller touching it, which is also what lets a standing robot register hits.
  MoveVector = platform::Vec3(0, myController->isGrounded() ? kGroundPress : kFallSpeed, 0);
  myController->Move(MoveVector * dt);

  playerHits = platform::Engine::current().store().getInt(keys::PlayerHit);

  // Without a target the robot stops here every frame (the missing reference is logged).
  const platform::Vec3 target = Player->transform().position();
  const platform::Vec3 here = transform().position();
  Distance = glm::distance(target, here);

  if (Distance >= punchDistance && !IsDead) MyAnimator->SetBool("Punch", true);

  if (Distance > chaseDistance && !IsDead) {
    // Straight through the transform: the chase is not stopped by colliders. A long frame must
    // not carry the robot inside its punching distance (into or through the player).
    transform().translate(platform::Vec3(0, 0, std::min(Speed * dt, Distance - punchDistance)));
    const platform::Quat toward = platform::math::lookRotation(target - here);
    transform().setRotation(platform::math::slerp(transform().rotation(), toward, dt * RotationDamping));
    MyAnimator->SetBool("Punch", false);
  }
  fightBack();
}

void EnemyAI::fightBack() {
  if (blowDamage <= 0) return;
  const float now = platform::Time::time();
  if (Distance > blowReach) {
    nextBlowAt_ = -1;
    return;
  }
  if (nextBlowAt_ < 0) {
    // A wind-up, so a player who walks in swinging can strike first.
    nextBlowAt_ = now + blowInterval * kWindUp;
    return;
  }
  if (now < nextBlowAt_) return;
  nextBlowAt_ = now + blowInterval;
  platform::SceneObject* fighter = object().scene().findWithTag(tags::Player);
  if (!fighter) return;
  platform::CharacterBase* health = fighter->getComponent<platform::CharacterBase>();
  if (!health || health->isDead) return;
  platform::Damage blow;
  blow.value = blowDamage;
  blow.sender = &object();
  blow.hitPosition = transform().position() + platform::Vec3(0, 1.4f, 0);
  blow.attackName = "EnemyRobotPunch";
  health->TakeDamage(blow);
  ++blowsLanded;
  if (PlayerController* player = fighter->getComponent<PlayerController>()) player->Flinch();
}

void EnemyAI::TakePunch() {
  if (IsDead) return;
  MyAnimator->SetBool("GetHit", true);
  Invoke(names::DisableGetHit, kHitWindow);
}

void EnemyAI::OnControllerColliderHit(const platform::ControllerColliderHit& hit) {
  const platform::SceneObject& touched = platform::Ref<platform::SceneObject>(hit.object).get();
  if (!touched.compareTag(tags::Player) || playerHits != 1 || IsDead) return;
  MyAnimator->SetBool("GetHit", true);
  // One call per qualifying contact, never merged: staying in touch for several frames of one
  // punch counts several hits.
  Invoke(names::DisableGetHit, kHitWindow);
}

void EnemyAI::DisableGetHit() {
  DeadCount += 1;
  if (DeadCount >= DeadSTate) {
    IsDead = true;
    MyAnimator->SetBool("Dead", true);
  }
  if (!IsDead) MyAnimator->SetBool("GetHit", false);
}

}  // namespace shift::game

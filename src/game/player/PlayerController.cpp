/*
 * Turns input and collisions into animator flags, each cleared by a delayed call, so a jump, punch
 * or hit reaction ends without a timer in Update. A punch picks its animation at random, then
 * looks for a target in front of the robot and tells that enemy directly. The saved PlayerHit flag
 * goes up with the punch and down with StopPunch. Start must run first, since the other methods
 * use the references it fetches.
 */
#include "game/player/PlayerController.h"

#include <array>

#include <glm/geometric.hpp>

#include "game/missions/EnemyAI.h"
#include "game/state/CalledNames.h"
#include "game/state/SavedKeys.h"
#include "game/state/Tags.h"
#include "game/state/GameActions.h"
#include "platform/input/Actions.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/List.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/core/Math.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(PlayerController) {
  r.field<&PlayerController::myAnimator>("myAnimator", Access::ReadOnly);
  r.field<&PlayerController::JumpExpolsion>("JumpExpolsion", Access::ReadOnly);
  r.field<&PlayerController::IsColiide>("IsColiide", Access::ReadOnly);
  r.field<&PlayerController::Punchtype>("Punchtype", Access::ReadOnly);
  r.field<&PlayerController::Spark>("Spark");
  r.field<&PlayerController::MyCOntroller>("MyCOntroller", Access::ReadOnly);
  r.field<&PlayerController::punchReach>("punchReach");
  r.field<&PlayerController::punchCone>("punchCone");
  r.field<&PlayerController::punchHitClip>("punchHitClip");
  r.field<&PlayerController::blowsLanded>("blowsLanded", Access::ReadOnly);
  r.method<&PlayerController::StopPunch>("StopPunch");
  r.method<&PlayerController::StopJump>("StopJump");
  r.method<&PlayerController::DisableGetHit>("DisableGetHit");
  r.method<&PlayerController::Flinch>("Flinch");
  r.method<&PlayerController::FalseCollsion>("FalseCollsion");
  r.method<&PlayerController::Expolsion>("Expolsion");
  r.method<&PlayerController::DisableSpark>("DisableSpark");
}

namespace {

platform::Store& store() { return platform::Engine::current().store(); }

// Indexed by Punchtype, so it needs kPunchTypes entries in this order; at() turns a number outside
// the list into an index error.
const platform::List<std::string_view> kPunches = {"Punch1", "Punch2", "Punch3"};

}  // namespace

std::string_view PlayerController::punchParameter(int punchtype) { return kPunches.at(punchtype); }

void PlayerController::Start() {
  MyCOntroller = getComponent<platform::CharacterController>();
  // Child 0 has to be the jump effect: the lookup goes by position, so reordering the robot's
  // children would hide and show the wrong object.
  JumpExpolsion = &transform().getChild(0).object();
  JumpExpolsion->setActive(false);
  myAnimator = getComponent<platform::Animator>();
  Spark->setActive(false);
}

void PlayerController::Update() {
  myAnimator->SetFloat("Vspeed", platform::Input::getAxis("Vertical"));
  myAnimator->SetFloat("Hspeed", platform::Input::getAxis("Horizontal"));

  // Every held frame renews the jump and schedules its own end, so "Jump" drops 0.1 s after
  // the last held frame.
  if (platform::Input::getButton("Jump")) {
    // Hidden again on every held frame; the effect comes back only when Expolsion is called.
    JumpExpolsion->setActive(false);
    myAnimator->SetBool("Jump", true);
    Invoke(names::StopJump, kWindow);
  }

  if (platform::Actions::down(actions::Punch)) {
    // Written before a target is looked for, so a punch that hits nobody raises the flag as well.
    store().setInt(keys::PlayerHit, 1);
    Punchtype = platform::Random::range(0, kPunchTypes);
    myAnimator->SetBool(punchParameter(Punchtype), true);
    Invoke(names::StopPunch, kWindow);
    if (EnemyAI* target = punchTarget()) {
      target->TakePunch();
      ++blowsLanded;
      Spark->setActive(true);
      Invoke(names::DisableSpark, kSparkSeconds);
      if (!punchHitClip.empty())
        if (platform::AudioSource* sound = getComponent<platform::AudioSource>()) sound->PlayOneShot(punchHitClip);
    }
  }
}

// Works on the ground plane: height is dropped from both the heading and the offset to each enemy,
// so a robot on a step above or below is judged by its horizontal distance alone.
EnemyAI* PlayerController::punchTarget() const {
  const platform::Vec3 here = transform().position();
  platform::Vec3 ahead = transform().forward();
  ahead.y = 0;
  // A robot facing straight up or down has no horizontal heading, and normalizing a zero vector
  // would give unusable numbers.
  if (glm::length(ahead) < 1e-4f) return nullptr;
  ahead = glm::normalize(ahead);
  // Comparing cosines avoids an acos per enemy. The default cone of 60 degrees gives 0.5: an enemy
  // 45 degrees off the heading scores about 0.71 and passes, one at 70 degrees scores about 0.34
  // and is skipped.
  const float minCos = std::cos(punchCone * platform::math::kDeg2Rad);
  EnemyAI* best = nullptr;
  // Starts at the reach and shrinks to each accepted enemy, so one comparison does both the range
  // check and the search for the nearest. With a reach of 2.4 and enemies straight ahead at 3.0,
  // 2.0 and 1.5, the first is skipped, the second lowers the limit to 2.0 and the third wins.
  float bestDistance = punchReach;
  // The robots the spawner sent carry the tag too, so the tag finds every fighter in the level.
  for (platform::SceneObject* o : object().scene().findObjectsWithTag(tags::Enemy)) {
    EnemyAI* ai = o->getComponent<EnemyAI>();
    // Defeated robots may still carry the tag, so they are dropped here and cannot shield a
    // standing one behind them.
    if (!ai || ai->IsDead) continue;
    platform::Vec3 to = o->transform().position() - here;
    to.y = 0;
    const float d = glm::length(to);
    if (d > bestDistance) continue;
    // A robot standing right on the fist counts whatever the angle.
    if (d > 0.3f && glm::dot(to / d, ahead) < minCos) continue;
    best = ai;
    bestDistance = d;
  }
  return best;
}

void PlayerController::OnControllerColliderHit(const platform::ControllerColliderHit& hit) {
  const platform::SceneObject& touched = platform::Ref<platform::SceneObject>(hit.object).get();
  // IsColiide holds back only the crash sound; the enemy test below runs on every contact.
  if (touched.compareTag(tags::City) && !IsColiide) {
    IsColiide = true;
    platform::Ref<platform::AudioSource>(getComponent<platform::AudioSource>())->Play();
    Invoke(names::FalseCollsion, kCrashInterval);
  }
  if (touched.compareTag(tags::Enemy)) {
    myAnimator->SetBool("GetHit", true);
    Invoke(names::DisableGetHit, kWindow);
  }
}

// Clears the latest punch type only: a second punch within the window leaves the first one's
// parameter set until a punch of that type ends.
void PlayerController::StopPunch() {
  myAnimator->SetBool(punchParameter(Punchtype), false);
  store().setInt(keys::PlayerHit, 0);
}

void PlayerController::StopJump() { myAnimator->SetBool("Jump", false); }

void PlayerController::DisableGetHit() { myAnimator->SetBool("GetHit", false); }

// Shares the GetHit flag and its delayed reset with the enemy contact above, so a blow and a touch
// show the same reaction. The sound is optional: an empty clip name or a missing AudioSource
// leaves just the animation.
void PlayerController::Flinch() {
  myAnimator->SetBool("GetHit", true);
  Invoke(names::DisableGetHit, kWindow);
  if (!punchHitClip.empty())
    if (platform::AudioSource* sound = getComponent<platform::AudioSource>()) sound->PlayOneShot(punchHitClip);
}

void PlayerController::FalseCollsion() { IsColiide = false; }

void PlayerController::Expolsion() { JumpExpolsion->setActive(true); }

void PlayerController::DisableSpark() { Spark->setActive(false); }

}  // namespace shift::game

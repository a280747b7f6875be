#include "game/player/PlayerController.h"

#include <array>

#include "game/state/CalledNames.h"
#include "game/state/SavedKeys.h"
#include "game/state/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/List.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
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
  r.method<&PlayerController::StopPunch>("StopPunch");
  r.method<&PlayerController::StopJump>("StopJump");
  r.method<&PlayerController::DisableGetHit>("DisableGetHit");
  r.method<&PlayerController::FalseCollsion>("FalseCollsion");
  r.method<&PlayerController::Expolsion>("Expolsion");
  r.method<&PlayerController::DisableSpark>("DisableSpark");
}

namespace {

platform::Store& store() { return platform::Engine::current().store(); }

const platform::List<std::string_view> kPunches = {"Punch1", "Punch2", "Punch3"};

}  // namespace

std::string_view PlayerController::punchParameter(int punchtype) { return kPunches.at(punchtype); }

void PlayerController::Start() {
  MyCOntroller = getComponent<platform::CharacterController>();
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
    JumpExpolsion->setActive(false);
    myAnimator->SetBool("Jump", true);
    Invoke(names::StopJump, kWindow);
  }

  if (platform::Input::getKeyDown(platform::KeyCode::H)) {
    store().setInt(keys::PlayerHit, 1);
    Punchtype = platform::Random::range(0, kPunchTypes);
    myAnimator->SetBool(punchParameter(Punchtype), true);
    Invoke(names::StopPunch, kWindow);
  }
}

void PlayerController::OnControllerColliderHit(const platform::ControllerColliderHit& hit) {
  const platform::SceneObject& touched = platform::Ref<platform::SceneObject>(hit.object).get();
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

void PlayerController::FalseCollsion() { IsColiide = false; }

void PlayerController::Expolsion() { JumpExpolsion->setActive(true); }

void PlayerController::DisableSpark() { Spark->setActive(false); }

}  // namespace shift::game

/*
 * Feeds one car its driving input and watches over it. OnEnable hands the car a callback to step,
 * and OnDisable takes it back. Work is split over two clocks: Update runs per frame and only
 * latches the reset key and times the righted notice, while step reads the controls, sets the
 * car's inputs, advances the tipped and stuck timers and carries out a pending reset. The static
 * helpers keep no state; they only judge the numbers step gives them.
 */
#include "game/player/CarInputStage.h"

#include <algorithm>
#include <cmath>

#include "game/player/carcontrller.h"
#include "game/state/SavedKeys.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/CarController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Time.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/store/Store.h"

namespace shift::game {

using platform::Access;
using platform::CarController;
using platform::Input;
using platform::KeyCode;

SHIFT_REGISTER(CarInputStage) {
  r.field<&CarInputStage::car>("car");
  r.field<&CarInputStage::continuousForwardAndReverse>("continuousForwardAndReverse");
  r.field<&CarInputStage::resetKey>("resetKey");
  r.field<&CarInputStage::steerInput>("steerInput", Access::ReadOnly);
  r.field<&CarInputStage::rightAfter>("rightAfter");
  r.field<&CarInputStage::rightedNotice>("rightedNotice");
  r.field<&CarInputStage::rightedNoticeSeconds>("rightedNoticeSeconds");
  r.field<&CarInputStage::tippedTime>("tippedTime", Access::ReadOnly);
  r.field<&CarInputStage::stuckAfter>("stuckAfter");
  r.field<&CarInputStage::stuckNotice>("stuckNotice");
  r.field<&CarInputStage::stuckTime>("stuckTime", Access::ReadOnly);
}

namespace {
// One number serves two scales: the dead zone of a pedal, and the band of forward speed around
// zero in which the car counts as standing.
constexpr float kThreshold = 0.1f;
}  // namespace

void CarInputStage::OnEnable() {
  if (!car.isSet()) car = getComponent<CarController>();
  // The name is resolved only here, so a resetKey changed while the stage is enabled takes effect
  // at the next OnEnable.
  resetCode_ = platform::keyCodeFromName(resetKey);
  if (resetCode_ == KeyCode::None && !resetKey.empty())
    platform::Log::info("CarInputStage on {}: no key is named \"{}\"; the reset key is off", object().path(), resetKey);
  CarController* target = car.getOrNull();
  if (!target) return;  // no target vehicle: the stage has nothing to feed
  platform::Ref<CarInputStage> self(this);
  target->setInputStage([self](CarController&) { self->step(); });
  // Kept apart from car, which can be reassigned meanwhile, so that OnDisable clears the callback
  // on the vehicle that received it.
  fed_ = target;
}

void CarInputStage::OnDisable() {
  if (CarController* target = fed_.getOrNull()) target->setInputStage({});
  fed_ = nullptr;
}

void CarInputStage::Update() {
  // A key-down lasts one frame, and a frame may hold no physics step, so the press is kept until
  // step consumes it.
  if (resetCode_ != KeyCode::None && Input::getKeyDown(resetCode_)) resetRequested_ = true;
  if (noticeLeft_ > 0) {
    noticeLeft_ -= platform::Time::deltaTime();
    if (noticeLeft_ <= 0)
      if (platform::SceneObject* notice = rightedNotice.getOrNull()) notice->setActive(false);
  }
}

// Only throttle counts: a car held still by its brake is not stuck.
bool CarInputStage::pushingStill(float throttle, float speed) {
  return std::fabs(throttle) > kThreshold && std::fabs(speed) < 0.5f;
}

bool CarInputStage::tippedOver(const platform::Vec3& up, float speed) {
  // For a unit up axis, up.y is the cosine of the tilt: upright gives 1, 60 degrees gives 0.5 and
  // a car on its roof gives -1.
  return up.y < 0.5f && std::fabs(speed) < 2.0f;
}

void CarInputStage::step() {
  CarController* target = car.getOrNull();
  if (!target) return;

  const int control = platform::Engine::current().store().getInt(keys::Control);
  float s = steerInput;
  switch (control) {
    case 0: s = carcontrller::steerval; break;
    case 1: s = carcontrller::steerval1; break;
    case 2: s = Input::acceleration().x; break;
    default: break;  // an unknown mode keeps the last steer input
  }
  steerInput = std::clamp(s, -1.0f, 1.0f);

  // One signed value feeds both pedals, so at most one is non-zero: racevalue -0.4 gives forward
  // 0.4 and reverse 0.
  const float forward = std::clamp(static_cast<float>(-carcontrller::racevalue), 0.0f, 1.0f);
  const float reverse = std::clamp(static_cast<float>(carcontrller::racevalue), 0.0f, 1.0f);
  const float handbrake = std::clamp(static_cast<float>(carcontrller::brakevalue), 0.0f, 1.0f);
  const bool ctrl = Input::getKey(KeyCode::LeftControl) || Input::getKey(KeyCode::RightControl);
  const Pedals p = pedals(forward, reverse, target->forwardSpeed(), continuousForwardAndReverse, ctrl);
  target->setInput(steerInput, p.throttle, p.brake, handbrake);

  const platform::Rigidbody* body = target->rigidbody();
  // The body's full velocity also counts sliding and falling, which forward speed alone would
  // miss.
  const float speed = body ? glm::length(body->velocity()) : std::fabs(target->forwardSpeed());
  // Counts unbroken time: a single step that fails the test starts it again from 0.
  tippedTime = tippedOver(target->transform().up(), speed) ? tippedTime + platform::Time::fixedDeltaTime() : 0;
  if (stuckAfter > 0) {
    stuckTime = pushingStill(p.throttle, speed) ? stuckTime + platform::Time::fixedDeltaTime() : 0;
    platform::SceneObject* notice = stuckNotice.getOrNull();
    // Showing needs a speed below 0.5 and hiding one above 2, so the notice does not flicker while
    // the car creeps between the two.
    if (notice && stuckTime >= stuckAfter && !notice->activeSelf()) notice->setActive(true);
    // Gone once the car moves again (a released pedal alone keeps it up: the car is still stuck).
    if (notice && notice->activeSelf() && std::fabs(speed) > 2.0f) notice->setActive(false);
  }
  if (rightAfter > 0 && tippedTime >= rightAfter) {
    platform::Log::info("The car lay on its side; it is back on its wheels where it was");
    resetRequested_ = true;
    if (platform::SceneObject* notice = rightedNotice.getOrNull()) {
      notice->setActive(true);
      noticeLeft_ = rightedNoticeSeconds;
    }
  }
  // The key and the self-righting share this path. Zeroing tippedTime makes a car that is still
  // tipped wait the whole rightAfter again.
  if (resetRequested_) {
    target->reset();
    resetRequested_ = false;
    tippedTime = 0;
  }
}

// Throttle is signed, brake is not. Continuous mode with reverse 1: at v = 5 the result is {0, 1},
// braking; once v falls to 0.1 it becomes {-1, 0}, backing up.
CarInputStage::Pedals CarInputStage::pedals(float forward, float reverse, float v, bool continuous, bool ctrlHeld) {
  if (!continuous) {
    if (ctrlHeld) return {-reverse, 0};
    return {forward, reverse};
  }
  if (v > kThreshold) return {forward, reverse};
  if (reverse > kThreshold) return {-reverse, 0};
  if (forward > kThreshold) {
    // Forward 1 at v = -3 brakes; at v = -0.05 it already drives.
    if (v < -kThreshold) return {0, forward};
    return {forward, 0};
  }
  return {0, 0};
}

}  // namespace shift::game

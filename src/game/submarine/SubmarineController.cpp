/*
 * Turns button and throttle input into motion in two stages. Update eases the raw inputs into v
 * and h, scales them to turn rates and stores the thrust; FixedUpdate applies those stored values
 * to the rigid body and reads no input itself. The Begin and End methods write only the raw
 * inputs, and SetControlsResponsiveness only the rate limits, so both reach the motion through the
 * next Update. Start has to run first, because it fetches the body and the wake module the others
 * use.
 */
#include "game/submarine/SubmarineController.h"

#include <algorithm>

#include "game/state/SavedKeys.h"
#include "game/state/Tags.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/store/Store.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace shift::game {

using platform::Access;
using platform::Vec3;
namespace math = platform::math;

namespace {
constexpr const char* kThrottle = "Throttle";
}

SHIFT_REGISTER(SubmarineController) {
  r.field<&SubmarineController::maxTurningStrengthX>("maxTurningStrengthX");
  r.field<&SubmarineController::maxTurningStrengthY>("maxTurningStrengthY");
  r.field<&SubmarineController::damagedMaxTurningStrengthX>("damagedMaxTurningStrengthX");
  r.field<&SubmarineController::damagedMaxTurningStrengthY>("damagedMaxTurningStrengthY");
  r.field<&SubmarineController::currentMaxTurningStrengthX>("currentMaxTurningStrengthX");
  r.field<&SubmarineController::currentMaxTurningStrengthY>("currentMaxTurningStrengthY");
  r.field<&SubmarineController::currentTurningStrengths>("currentTurningStrengths", Access::ReadOnly);
  r.field<&SubmarineController::maxPitchAngle>("maxPitchAngle");
  r.field<&SubmarineController::steeringControlsSpeed>("steeringControlsSpeed");
  r.field<&SubmarineController::v>("v", Access::ReadOnly);
  r.field<&SubmarineController::h>("h", Access::ReadOnly);
  r.field<&SubmarineController::maxThrust>("maxThrust");
  r.field<&SubmarineController::thrust>("thrust", Access::ReadOnly);
  r.field<&SubmarineController::rBody>("rBody", Access::ReadOnly);
  r.field<&SubmarineController::wakeEmitter>("wakeEmitter");
  r.field<&SubmarineController::maxWakeParticleEmission>("maxWakeParticleEmission");
  r.field<&SubmarineController::maxWakeParticleSpeed>("maxWakeParticleSpeed");
  r.field<&SubmarineController::propellerBone>("propellerBone");
  r.field<&SubmarineController::maxPropellerSpeed>("maxPropellerSpeed");
  r.field<&SubmarineController::inputVertical>("inputVertical", Access::ReadOnly);
  r.field<&SubmarineController::inputHorizontal>("inputHorizontal", Access::ReadOnly);
  r.field<&SubmarineController::pickupSound>("pickupSound");
  r.method<&SubmarineController::BeginInputVertical>("BeginInputVertical");
  r.method<&SubmarineController::EndInputVertical>("EndInputVertical");
  r.method<&SubmarineController::BeginInputHorizontal>("BeginInputHorizontal");
  r.method<&SubmarineController::EndInputHorizontal>("EndInputHorizontal");
  r.method<&SubmarineController::SetControlsResponsiveness>("SetControlsResponsiveness");
}

void SubmarineController::Start() {
  rBody = getComponent<platform::Rigidbody>();
  // The rates come first so a missing wake emitter still leaves a steerable submarine.
  currentMaxTurningStrengthX = maxTurningStrengthX;
  currentMaxTurningStrengthY = maxTurningStrengthY;
  wakeEmissionModule = platform::EmissionModule(*wakeEmitter);
}

void SubmarineController::Update() {
  WakeEffect();
  // Each frame closes the fraction t of the remaining gap: with t at 0.1 and the input held at 1,
  // v goes 0.1, 0.19, 0.271. The clamp keeps a weight above 1 from overshooting the input.
  const float t = math::clamp01(steeringControlsSpeed);
  v += (inputVertical - v) * t;
  h += (inputHorizontal - h) * t;
  currentTurningStrengths.x = v * currentMaxTurningStrengthX;
  const Vec3 f = transform().forward();
  const Vec3 g(f.x, 0, f.z);
  // g is the heading flattened to the horizontal, so the angle is the nose's tilt. A positive x
  // rate dives, so only a rate that would steepen the tilt is zeroed: at 50 degrees down with a
  // limit of 45, the nose can still come up.
  if (math::angle(g, f) > maxPitchAngle &&
      ((f.y < 0 && currentTurningStrengths.x > 0) || (f.y > 0 && currentTurningStrengths.x < 0)))
    currentTurningStrengths.x = 0;
  currentTurningStrengths.z = 0;
  currentTurningStrengths.y = h * currentMaxTurningStrengthY;
  thrust = platform::Input::getAxis(kThrottle) * maxThrust;
}

void SubmarineController::FixedUpdate() {
  const Vec3 d = currentTurningStrengths * platform::Time::fixedDeltaTime();
  // Multiplying on the right applies the step in the body's own axes. A yaw rate of 30 degrees per
  // second over a 0.02 second step gives 0.6 degrees.
  const platform::Quat r = rBody->rotation() * math::euler(d);
  // Looking along the new forward with world up drops whatever roll the turn produced.
  rBody->moveRotation(math::lookRotation(r * Vec3(0, 0, 1), Vec3(0, 1, 0)));
  rBody->addForce(transform().forward() * thrust);
}

void SubmarineController::WakeEffect() {
  const float t = platform::Input::getAxis(kThrottle);
  wakeEmissionModule.setRateOverTime(t * maxWakeParticleEmission);
  platform::MainModule(*wakeEmitter).setStartSpeed(t * maxWakeParticleSpeed);
  platform::Transform& propeller = propellerBone->transform();
  float angle = propeller.localEulerAngles().y + t * maxPropellerSpeed * platform::Time::deltaTime();
  // One correction is enough while a frame turns the propeller by less than a full circle: 350
  // plus 20 becomes 10.
  if (angle > 360)
    angle -= 360;
  else if (angle < -360)
    angle += 360;
  propeller.setLocalEulerAngles(Vec3(0, angle, 0));
}

void SubmarineController::OnTriggerEnter(platform::Collider& other) {
  platform::Store& store = platform::Engine::current().store();
  platform::SceneObject& pickup = other.object();
  bool taken = false;
  // The pickup's tag picks the key. The value is set to 1 rather than added to, so a second pickup
  // of the same kind leaves the stored value as it is.
  if (other.compareTag(tags::MTorpedos)) {
    store.setInt(keys::MTorpedos, 1);
    object().scene().destroy(pickup);
    taken = true;
  }
  if (other.compareTag(tags::GTorpedos)) {
    store.setInt(keys::GTorpedos, 1);
    object().scene().destroy(pickup);
    taken = true;
  }
  if (taken)
    if (platform::AudioSource* s = pickupSound.getOrNull()) s->PlayOneShot(s->clip);
}

void SubmarineController::BeginInputVertical(int value) { inputVertical = static_cast<float>(value); }
void SubmarineController::EndInputVertical() { inputVertical = 0; }
void SubmarineController::BeginInputHorizontal(int value) { inputHorizontal = static_cast<float>(value); }
void SubmarineController::EndInputHorizontal() { inputHorizontal = 0; }

void SubmarineController::SetControlsResponsiveness(float fraction) {
  currentMaxTurningStrengthX = maxTurningStrengthX - (maxTurningStrengthX - damagedMaxTurningStrengthX) * fraction;
  currentMaxTurningStrengthY = maxTurningStrengthY - (maxTurningStrengthY - damagedMaxTurningStrengthY) * fraction;
}

}  // namespace shift::game

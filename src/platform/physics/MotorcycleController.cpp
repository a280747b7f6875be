/*
 * Drives a two-wheeled vehicle and keeps it from falling over. gatherInput collects the rider's
 * wishes, from a shared key reader or from values handed in, and ride turns them into steer,
 * throttle and brakes for setInput. During the physics step, substep applies one torque impulse
 * that pulls the lean toward a target worked out from speed and steer angle. lift_ carries the
 * wheel-lift wish from one to the other.
 */
#include "platform/physics/MotorcycleController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletGlue.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(MotorcycleController) {
  r.field<&MotorcycleController::crash>("crash");
  r.field<&MotorcycleController::maxLeanAngle>("maxLeanAngle");
  r.field<&MotorcycleController::leanStiffness>("leanStiffness");
  r.field<&MotorcycleController::leanDamping>("leanDamping");
  r.field<&MotorcycleController::liftTorque>("liftTorque");
  r.field<&MotorcycleController::liftSpeed>("liftSpeed");
  r.field<&MotorcycleController::steerSpeed>("steerSpeed");
}
SHIFT_REGISTER(InputMotorcycleController) {
  r.field<&InputMotorcycleController::motorInput>("motorInput", Access::ReadOnly);
  r.field<&InputMotorcycleController::steerInputValue>("steerInput", Access::ReadOnly);
  r.field<&InputMotorcycleController::reversing>("reversing", Access::ReadOnly);
}

namespace {
// Built on first use, so the reader can be installed while another file's statics are initialised,
// as MotorcycleKeys.cpp does.
MotorcycleController::KeyReader& keyReader() {
  static MotorcycleController::KeyReader reader;
  return reader;
}
}  // namespace

MotorcycleController::MotorcycleController() {
  wheelPositions = {{0, 0.35f, 0.7f}, {0, 0.35f, -0.7f}};
  steeredWheels = 1;
  drive = DriveWheels::Rear;
  wheelRadius = 0.31f;
  suspensionRestLength = 0.25f;
  suspensionStiffness = 40.0f;
  frictionSlip = 1.5f;
  rollInfluence = 0.1f;
  maxSteerAngle = 28.0f;
  highSpeedSteerAngle = 4.0f;
  highSpeedSteerSpeed = 90.0f;
  maxLateralAcceleration = 5.0f;
  engineTorque = 45.0f;
  idleRpm = 1200;
  peakRpm = 7000;
  maxRpm = 10000;
  shiftUpRpm = 9000;
  shiftDownRpm = 4000;
  gearRatios = {2.8f, 2.0f, 1.6f, 1.3f, 1.1f, 0.95f};
  reverseRatio = 3.0f;
  finalDrive = 5.5f;
  shiftTime = 0.2f;
  brakeForce = 2600.0f;
  handbrakeForce = 1200.0f;
  topSpeed = 180.0f;
  reverseTopSpeed = 10.0f;
  aeroDrag = 0.25f;
  rollingResistance = 40.0f;
}

void MotorcycleController::setKeyReader(KeyReader reader) { keyReader() = std::move(reader); }

void MotorcycleController::ride(float motor, float steer, float handbrake, bool reversingNow) {
  if (crash) {
    lift_ = false;
    setInput(0, 0, 0.3f, 0);
    return;
  }
  // At 10 units/s with reversingNow false, motor -1 gives brake 1; at 0.4 units/s it gives
  // throttle -1.
  float v = forwardSpeed();
  float throttle = 0, brake = 0;
  if (motor > 0) {
    throttle = motor;
  } else if (motor < 0) {
    // Backward only on purpose or from (almost) standstill; otherwise the reverse key brakes.
    if (reversingNow || v < 0.5f) throttle = motor;
    else brake = -motor;
  }
  setInput(steer, throttle, brake, handbrake);
}

void MotorcycleController::gatherInput(float step) {
  Keys k;
  if (keyReader()) k = keyReader()();
  float target = (k.right ? 1.0f : 0.0f) - (k.left ? 1.0f : 0.0f);
  // With steerSpeed 4 and a 0.02 s step the steer moves 0.08 per call, so centre to full takes 13
  // steps.
  keySteer_ = math::moveTowards(keySteer_, target, steerSpeed * step);
  float motor = (k.up ? 1.0f : 0.0f) - (k.down ? 1.0f : 0.0f);
  lift_ = k.lift;
  ride(motor, keySteer_, k.handbrake ? 1.0f : 0.0f, forwardSpeed() < -0.1f);
}

void MotorcycleController::substep(btRigidBody& b, float dt) {
  const btTransform& pose = b.getWorldTransform();
  Vec3 up = toVec(pose.getBasis().getColumn(1));
  Vec3 fwd = toVec(pose.getBasis().getColumn(2));
  Vec3 flatFwd = math::normalize(Vec3(fwd.x, 0, fwd.z));
  // With the nose pointing almost straight up or down there is no heading to lean about, so this
  // substep applies nothing.
  if (glm::length(flatFwd) < 0.5f) return;
  Vec3 worldUp(0, 1, 0);
  Vec3 flatRight = glm::cross(worldUp, flatFwd);
  // Positive when the bike tips to its right. A positive turn about the forward axis tips it left,
  // hence the minus in leanRate.
  float lean = std::atan2(glm::dot(up, flatRight), glm::dot(up, worldUp));
  Vec3 w = toVec(b.getAngularVelocity());
  if (wheelbase_ <= 0) {
    float lo = 0, hi = 0;
    for (const Vec3& p : wheelPositions) {
      lo = std::min(lo, p.z);
      hi = std::max(hi, p.z);
    }
    // Worked out once and kept; the default wheels give 0.7 - (-0.7) = 1.4. The floor of 0.5 keeps
    // the division below finite.
    wheelbase_ = std::max(0.5f, hi - lo);
  }
  float leanRate = -glm::dot(w, flatFwd);
  float v = glm::dot(toVec(b.getLinearVelocity()), flatFwd);
  // Lean into the turn the steering asks for, as a rider would: tan(lean) = v^2 / (r g) with
  // r = wheelbase / tan(steer). Taken from the command, not the measured turn rate, which
  // the lean itself disturbs.
  float target = 0;
  if (grounded() && std::fabs(v) > 1.0f) {
    float g = std::max(1.0f, -Physics::gravity().y);
    float limit = maxLeanAngle * math::kDeg2Rad;
    // At 10 units/s and 4 degrees of steer: 100 * 0.0699 / 1.4 = 5.0, and atan(5.0 / 9.81) is a
    // lean of 27 degrees, inside the default limit of 30.
    float lateral = v * v * std::tan(steerAngle() * math::kDeg2Rad) / wheelbase_;
    target = std::clamp(std::atan(lateral / g), -limit, limit);
  }
  float mass = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f;
  // Leaning less than the target gives a negative torque, which tips the bike further right; the
  // leanRate term opposes the motion and damps the swing.
  float torque = mass * (leanDamping * leanRate - leanStiffness * (target - lean));
  Vec3 impulse = flatFwd * (torque * dt);
  if (lift_ && !crash && speedKmh() < liftSpeed && grounded()) {
    Vec3 right = toVec(pose.getBasis().getColumn(0));
    impulse -= right * (liftTorque * dt);  // a positive turn about x noses down, so lift is negative
  }
  b.applyTorqueImpulse(toBt(impulse));
  leanDegrees_ = lean * math::kRad2Deg;
}

void InputMotorcycleController::setRiderInput(float motor, float steer, bool reversingNow) {
  // NaN would pass through clamp unchanged, so a non-finite value becomes 0 first.
  motorInput = std::isfinite(motor) ? std::clamp(motor, -1.0f, 1.0f) : 0.0f;
  steerInputValue = std::isfinite(steer) ? std::clamp(steer, -1.0f, 1.0f) : 0.0f;
  reversing = reversingNow;
}

void InputMotorcycleController::gatherInput(float) {
  // The stage runs before ride, so what it passes to setRiderInput counts in this same step; if it
  // passes nothing, the last values stay in force.
  if (stage_) Scene::guarded(*this, "InputStage", [this] { stage_(*this); });
  lift_ = false;
  ride(motorInput, steerInputValue, 0, reversing);
}

}  // namespace shift::platform

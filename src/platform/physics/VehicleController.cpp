/*
 * Simulates a wheeled vehicle on a Rigidbody with Bullet's raycast vehicle, adding an engine, a
 * gearbox, steering limits and sleep. prepareStep builds the rig if there is none, gathers input,
 * and turns speed and pedals into engine force, brakes and steering angles. Bullet then calls
 * updateAction in every substep, which applies the brakes, runs suspension and tyres and calls
 * afterSubstep. afterStep reads speed and wheel contacts back and places the wheel models. rig_ is
 * null until a usable body is found, and again after releaseVehicle.
 */
#include "platform/physics/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/BulletGlue.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayCast.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(VehicleController) {
  r.field<&VehicleController::wheelPositions>("wheelPositions");
  r.field<&VehicleController::steeredWheels>("steeredWheels");
  r.enumField<&VehicleController::drive>("drive", {"Rear", "Front", "All"});
  r.field<&VehicleController::wheelRadius>("wheelRadius");
  r.field<&VehicleController::suspensionRestLength>("suspensionRestLength");
  r.field<&VehicleController::suspensionStiffness>("suspensionStiffness");
  r.field<&VehicleController::suspensionDamping>("suspensionDamping");
  r.field<&VehicleController::frictionSlip>("frictionSlip");
  r.field<&VehicleController::rollInfluence>("rollInfluence");
  r.field<&VehicleController::maxSteerAngle>("maxSteerAngle");
  r.field<&VehicleController::highSpeedSteerAngle>("highSpeedSteerAngle");
  r.field<&VehicleController::highSpeedSteerSpeed>("highSpeedSteerSpeed");
  r.field<&VehicleController::maxLateralAcceleration>("maxLateralAcceleration");
  r.field<&VehicleController::engineTorque>("engineTorque");
  r.field<&VehicleController::idleRpm>("idleRpm");
  r.field<&VehicleController::peakRpm>("peakRpm");
  r.field<&VehicleController::maxRpm>("maxRpm");
  r.field<&VehicleController::shiftUpRpm>("shiftUpRpm");
  r.field<&VehicleController::shiftDownRpm>("shiftDownRpm");
  r.field<&VehicleController::gearRatios>("gearRatios");
  r.field<&VehicleController::reverseRatio>("reverseRatio");
  r.field<&VehicleController::finalDrive>("finalDrive");
  r.field<&VehicleController::shiftTime>("shiftTime");
  r.field<&VehicleController::brakeForce>("brakeForce");
  r.field<&VehicleController::handbrakeForce>("handbrakeForce");
  r.field<&VehicleController::topSpeed>("topSpeed");
  r.field<&VehicleController::reverseTopSpeed>("reverseTopSpeed");
  r.field<&VehicleController::aeroDrag>("aeroDrag");
  r.field<&VehicleController::rollingResistance>("rollingResistance");
  r.field<&VehicleController::coastBraking>("coastBraking");
  r.field<&VehicleController::wheelModels>("wheelModels");
  r.method<&VehicleController::reset>("reset");
}

namespace {

// Wheel rays see solid colliders only: not triggers, not the vehicle itself, and only
// layers its own layer collides with. Static colliders answer as Bullet's fixed body.
struct WheelRaycaster : btVehicleRaycaster {
  btDiscreteDynamicsWorld* world = nullptr;
  const btRigidBody* chassis = nullptr;
  int layer = 0;

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    RayFilter filter{Physics::collisionMask(layer), false, rigidbodyOf(chassis)};
    RayHit hit;
    if (!castNearest(*world, from, to, filter, hit)) return nullptr;
    result.m_hitPointInWorld = from.lerp(to, hit.fraction);
    result.m_hitNormalInWorld = hit.normal;
    result.m_distFraction = hit.fraction;
    const btRigidBody* body = btRigidBody::upcast(hit.object);
    // Bullet takes a null return as no ground under the wheel, so a hit on an object that is not a
    // rigid body answers with the shared fixed body.
    return body ? const_cast<btRigidBody*>(body) : &btTypedConstraint::getFixedBody();
  }
};

}  // namespace

struct VehicleController::Rig {
  // Skips the work while the chassis sleeps or is kinematic, and lets the controller act
  // in every substep.
  struct Vehicle : btRaycastVehicle {
    Vehicle(const btVehicleTuning& t, btRigidBody* chassis, btVehicleRaycaster* caster, VehicleController& o)
        : btRaycastVehicle(t, chassis, caster), owner(o) {}
    // Brakes have to be set before updateVehicle, which uses them up in its friction step. A
    // sleeping or kinematic chassis returns early, so no wheel rays are cast for it.
    void updateAction(btCollisionWorld*, btScalar dt) override {
      btRigidBody* b = getRigidBody();
      if (b->isStaticOrKinematicObject() || !b->isActive()) return;
      owner.beforeSubstep(dt);
      updateVehicle(dt);
      owner.afterSubstep(*b, dt);
    }
    VehicleController& owner;
  };
  // Declared before vehicle so that it is destroyed after it; the vehicle holds a pointer to it.
  WheelRaycaster caster;
  std::unique_ptr<Vehicle> vehicle;
  btRigidBody* chassis = nullptr;
};

VehicleController::VehicleController() {
  // The front pair comes first because wheels with an index below steeredWheels are the ones that
  // steer and count as front.
  wheelPositions = {{-0.8f, 0.4f, 1.3f}, {0.8f, 0.4f, 1.3f}, {-0.8f, 0.4f, -1.3f}, {0.8f, 0.4f, -1.3f}};
  gearRatios = {3.2f, 2.1f, 1.5f, 1.15f, 0.92f};
}

VehicleController::~VehicleController() {
  if (world_) world_->removeVehicle(*this);
}

void VehicleController::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::of(object().scene())) {
    world_ = w;
    w->addVehicle(*this);
  }
}

void VehicleController::OnDisable() {
  if (world_) world_->removeVehicle(*this);
  world_ = nullptr;
}

Rigidbody* VehicleController::rigidbody() const { return object().getComponent<Rigidbody>(); }

btRigidBody* VehicleController::chassisBody() const { return rig_ ? rig_->chassis : nullptr; }

void VehicleController::setInput(float steer, float throttle, float brake, float handbrake) {
  // std::clamp passes a NaN through, so non-finite values are caught first and become 0; a steer
  // of 1.7 becomes 1.
  auto clean = [](float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; };
  steer_ = clean(steer, -1, 1);
  throttle_ = clean(throttle, -1, 1);
  brake_ = clean(brake, 0, 1);
  handbrake_ = clean(handbrake, 0, 1);
}

float VehicleController::ratioOf(int g) const {
  if (gearRatios.empty()) return 1.0f;
  // Gears count from 1, and out-of-range ones take the nearest end: with the default five ratios
  // gear 3 gives 1.5 and gear 9 gives 0.92.
  int i = std::clamp(g, 1, static_cast<int>(gearRatios.size())) - 1;
  return gearRatios[static_cast<size_t>(i)];
}

bool VehicleController::build(PhysicsWorld& world) {
  Rigidbody* rb = rigidbody();
  // Having no body yet is no error, and prepareStep tries again next step. Unusable data below is
  // logged instead and takes the vehicle out of the world, so the message does not repeat every
  // step.
  if (!rb || !rb->bulletBody()) return false;
  if (wheelPositions.empty() || wheelPositions.size() > 8 || !(wheelRadius > 0) || !(suspensionRestLength > 0)) {
    Log::info("{} on {}: needs 1 to 8 wheel positions and a positive wheel radius and rest length; it does not drive",
              className(), object().path());
    world.removeVehicle(*this);
    world_ = nullptr;
    return false;
  }
  rig_ = std::make_unique<Rig>();
  rig_->chassis = rb->bulletBody();
  rig_->caster.world = &world.bullet();
  rig_->caster.chassis = rig_->chassis;
  rig_->caster.layer = object().layer();
  btRaycastVehicle::btVehicleTuning tuning;
  float n = static_cast<float>(wheelPositions.size());
  // Bullet scales spring and damper by the chassis mass, so critical damping per wheel comes out
  // without it: 4 wheels at stiffness 25 give 2 * sqrt(100) / 4 = 5. A suspensionDamping of 0.5
  // then yields 2.5 in compression and 3.75 in rebound.
  float critical = 2.0f * std::sqrt(n * suspensionStiffness) / n;
  tuning.m_suspensionStiffness = suspensionStiffness;
  tuning.m_suspensionCompression = suspensionDamping * critical;
  tuning.m_suspensionDamping = suspensionDamping * critical * 1.5f;
  tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100.0f * 0.9f;
  tuning.m_frictionSlip = frictionSlip;
  tuning.m_maxSuspensionForce = rb->mass * 9.81f * 4.0f;
  rig_->vehicle = std::make_unique<Rig::Vehicle>(tuning, rig_->chassis, &rig_->caster, *this);
  rig_->vehicle->setCoordinateSystem(0, 1, 2);
  for (size_t i = 0; i < wheelPositions.size(); ++i) {
    // Bullet places wheels relative to the centre of mass, not the object's origin: a wheel at y
    // 0.4 with the centre at y 0.3 goes to y 0.1.
    btVector3 at = toBt(wheelPositions[i] - rb->centerOfMass);
    btWheelInfo& w = rig_->vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), suspensionRestLength,
                                             wheelRadius, tuning, static_cast<int>(i) < steeredWheels);
    w.m_rollInfluence = rollInfluence;
  }
  world.bullet().addAction(rig_->vehicle.get());
  // With thresholds this low Bullet does not put a slowly rolling vehicle to sleep; prepareStep
  // does that itself.
  rig_->chassis->setSleepingThresholds(0.05f, 0.05f);
  return true;
}

void VehicleController::releaseVehicle(PhysicsWorld& world) {
  if (!rig_) return;
  // Bullet keeps a plain pointer to the action, so it has to be taken out before the rig is
  // destroyed.
  world.bullet().removeAction(rig_->vehicle.get());
  rig_.reset();
  wheelsOnGround_ = 0;
}

void VehicleController::prepareStep(PhysicsWorld& world, float step) {
  if (!rig_ && !build(world)) return;
  gatherInput(step);
  if (!rig_) return;  // the input stage may have switched the vehicle off
  btRigidBody& b = *rig_->chassis;
  btRaycastVehicle& v = *rig_->vehicle;
  const btTransform& pose = b.getWorldTransform();
  btVector3 fwd = pose.getBasis().getColumn(2);
  forwardSpeed_ = b.getLinearVelocity().dot(fwd);
  speedKmh_ = std::fabs(forwardSpeed_) * 3.6f;

  // Gearbox: 0 while reversing, automatic shifts by engine speed forward.
  shiftTimer_ = std::max(0.0f, shiftTimer_ - step);
  // A negative throttle at speed keeps the forward gear; the pedal engages reverse only below 0.5
  // m/s. Rolling back faster than 0.3 m/s counts as reverse whatever the pedal.
  if ((throttle_ < -0.01f && forwardSpeed_ < 0.5f) || forwardSpeed_ < -0.3f) {
    gear_ = 0;
  } else if (gear_ == 0) {
    gear_ = 1;
  }
  // Turns per minute of a wheel rolling without slip: 10 m/s at radius 0.35 gives about 273. A
  // ratio of 3.2 with a finalDrive of 3.5 makes that about 3056 at the engine.
  float wheelRpm = std::fabs(forwardSpeed_) / (2.0f * math::kPi * wheelRadius) * 60.0f;
  float ratio = gear_ == 0 ? reverseRatio : ratioOf(gear_);
  float engine = wheelRpm * ratio * finalDrive;
  int top = static_cast<int>(gearRatios.size());
  // There is at most one shift per step, and none until the timer runs out, which keeps the box
  // from hunting between gears. The ratio is read again because the force below depends on it.
  if (gear_ >= 1 && shiftTimer_ <= 0) {
    if (engine > shiftUpRpm && gear_ < top) {
      ++gear_;
      shiftTimer_ = shiftTime;
    } else if (engine < shiftDownRpm && gear_ > 1) {
      --gear_;
      shiftTimer_ = shiftTime * 0.5f;
    }
    ratio = ratioOf(gear_);
    engine = wheelRpm * ratio * finalDrive;
  }
  // The clutch slips at low road speed, so the engine revs with the pedal.
  float slip = idleRpm + std::fabs(throttle_) * (peakRpm - idleRpm) * 0.6f;
  if (std::fabs(forwardSpeed_) < 4.0f) engine = std::max(engine, slip);
  rpm_ = std::clamp(engine, idleRpm, maxRpm);

  float span = std::max(1.0f, maxRpm - peakRpm);
  // Torque falls off as a parabola on both sides of peakRpm: with peak 4500 and max 6500, 5500 rpm
  // leaves 1 - 0.35 * 0.25 = 0.9125. The floor of 0.4 keeps some pull at low revs.
  float curve = std::clamp(1.0f - 0.35f * std::pow((rpm_ - peakRpm) / span, 2.0f), 0.4f, 1.0f);
  if (engine >= maxRpm) curve = 0;
  // Torque through the gears becomes force at the tyre: 200 N*m with ratios 3.2 and 3.5 and radius
  // 0.35 gives 6400 N, and the factor 0.9 leaves 5760 N at full throttle and peak.
  float force = std::fabs(throttle_) * engineTorque * curve * ratio * finalDrive / wheelRadius * 0.9f;
  float sign = throttle_ >= 0 ? 1.0f : -1.0f;
  if (shiftTimer_ > 0) force = 0;
  if (sign > 0 && speedKmh_ > topSpeed && forwardSpeed_ > 0) force = 0;
  if (sign < 0 && speedKmh_ > reverseTopSpeed && forwardSpeed_ < 0) force = 0;

  int wheels = v.getNumWheels();
  int driven = 0;
  auto isDriven = [&](int i) {
    bool front = i < steeredWheels;
    return drive == DriveWheels::All || (drive == DriveWheels::Front) == front;
  };
  for (int i = 0; i < wheels; ++i) driven += isDriven(i) ? 1 : 0;
  bool holding = std::fabs(throttle_) < 0.05f && std::fabs(forwardSpeed_) < 0.8f;
  for (int i = 0; i < wheels; ++i) {
    bool rear = i >= steeredWheels;
    float brakeN = brake_ * brakeForce / static_cast<float>(wheels);
    if (rear) brakeN += handbrake_ * handbrakeForce / static_cast<float>(std::max(1, wheels - steeredWheels));
    // A stopped vehicle holds itself on the brakes instead of creeping or shaking.
    if (holding) brakeN = std::max(brakeN, brakeForce / static_cast<float>(wheels));
    wheelBrake_[i] = brakeN;
    // Bullet applies brakes only to wheels without engine force.
    float engineN = (isDriven(i) && driven > 0 && brakeN <= 0) ? sign * force / static_cast<float>(driven) : 0.0f;
    v.applyEngineForce(engineN, i);
  }
  float t = std::clamp(speedKmh_ / std::max(1.0f, highSpeedSteerSpeed), 0.0f, 1.0f);
  // Blends linearly between the two angles: with 35 and 10 degrees, half of highSpeedSteerSpeed
  // allows 22.5.
  float limit = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * t;
  if (maxLateralAcceleration > 0 && std::fabs(forwardSpeed_) > 1.0f) {
    // A turn of radius r = wheelbase / tan(angle) at speed v pulls v^2 / r sideways.
    float lo = 0, hi = 0;
    for (const Vec3& w : wheelPositions) {
      lo = std::min(lo, w.z);
      hi = std::max(hi, w.z);
    }
    float wheelbase = std::max(0.5f, hi - lo);
    // With 8 m/s^2, a wheelbase of 2.6 and 20 m/s this is atan(20.8 / 400), about 3 degrees.
    // Speeds up to 1 m/s skip it, as the divisor nears zero.
    float grip = std::atan(maxLateralAcceleration * wheelbase / (forwardSpeed_ * forwardSpeed_)) * math::kRad2Deg;
    limit = std::min(limit, grip);
  }
  steerAngle_ = steer_ * limit;
  for (int i = 0; i < wheels && i < steeredWheels; ++i) v.setSteeringValue(steerAngle_ * math::kDeg2Rad, i);

  // Air and rolling resistance, against the motion.
  if (!b.isStaticOrKinematicObject() && std::fabs(forwardSpeed_) > 0.05f) {
    float resist = aeroDrag * forwardSpeed_ * forwardSpeed_ + (grounded() ? rollingResistance : 0.0f);
    float mass = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f;
    resist += coastingForce(coastBraking, throttle_, forwardSpeed_, grounded(), mass, step);
    b.applyCentralForce(fwd * (forwardSpeed_ > 0 ? -resist : resist));
  }

  // Asleep when stopped; awake as soon as someone drives.
  bool wantsToMove = std::fabs(throttle_) > 0.05f;
  if (wantsToMove) {
    stillTime_ = 0;
    // updateAction ignores a sleeping chassis, so without this the throttle would have no effect.
    if (!b.isActive()) b.activate(true);
  } else if (holding && b.isActive() && b.getLinearVelocity().length() < 0.1f &&
             b.getAngularVelocity().length() < 0.1f && grounded()) {
    stillTime_ += step;
    // Half a second of stillness is required, so a brief stop does not put the vehicle to sleep.
    if (stillTime_ > 0.5f) {
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      b.forceActivationState(ISLAND_SLEEPING);
    }
  } else {
    stillTime_ = 0;
  }
}

float VehicleController::coastingForce(float coastBraking, float throttle, float forwardSpeed, bool grounded,
                                      float mass, float step) {
  if (!grounded || !(coastBraking > 0) || !(mass > 0) || !(step > 0)) return 0.0f;
  if (!(std::fabs(throttle) < 0.05f)) return 0.0f;  // a held pedal (or NaN) drives
  float speed = std::fabs(forwardSpeed);
  if (!(speed > 0)) return 0.0f;
  // The second term is the force that stops the mass in exactly one step, so coasting cannot push
  // the vehicle the other way: 1000 kg at 0.01 m/s and a step of 0.02 s allow 500 N.
  return std::min(coastBraking, mass * speed / step);
}

// Converts newtons to an impulse: 3000 N over 1/60 s is 50 N*s.
void VehicleController::beforeSubstep(float dt) {
  btRaycastVehicle& v = *rig_->vehicle;
  // Bullet's brake is an impulse limit per substep.
  for (int i = 0; i < v.getNumWheels(); ++i) v.setBrake(wheelBrake_[i] * dt, i);
}

void VehicleController::afterSubstep(btRigidBody& chassis, float dt) { substep(chassis, dt); }

void VehicleController::setReadings(float speedKmh, int gear, float rpm, int wheelsOnGround) {
  speedKmh_ = speedKmh;
  // Gear 0 means reverse, so the sign comes from the gear: 36 km/h in gear 0 is stored as -10 m/s.
  forwardSpeed_ = gear == 0 ? -speedKmh / 3.6f : speedKmh / 3.6f;
  gear_ = gear;
  rpm_ = rpm;
  wheelsOnGround_ = wheelsOnGround;
}

void VehicleController::afterStep(PhysicsWorld&, float) {
  if (!rig_) return;
  btRigidBody& b = *rig_->chassis;
  btRaycastVehicle& v = *rig_->vehicle;
  btVector3 fwd = b.getWorldTransform().getBasis().getColumn(2);
  forwardSpeed_ = b.getLinearVelocity().dot(fwd);
  speedKmh_ = std::fabs(forwardSpeed_) * 3.6f;
  int on = 0;
  for (int i = 0; i < v.getNumWheels(); ++i) {
    if (v.getWheelInfo(i).m_raycastInfo.m_isInContact) ++on;
    if (static_cast<size_t>(i) < wheelModels.size()) {
      if (SceneObject* model = wheelModels[static_cast<size_t>(i)].getOrNull()) {
        v.updateWheelTransform(i, true);
        const btTransform& w = v.getWheelInfo(i).m_worldTransform;
        model->transform().setPositionAndRotation(toVec(w.getOrigin()), toQuat(w.getRotation()));
      }
    }
  }
  // No wheel rays run while the body sleeps, so the last count from an active step stays.
  if (b.isActive()) wheelsOnGround_ = on;
}

void VehicleController::reset() {
  Rigidbody* rb = rigidbody();
  Transform& t = transform();
  Vec3 f = t.forward();
  // Keeps the heading but drops pitch and roll. With the nose straight up the roof faces
  // backwards, so -up gives the heading; +z is the last resort.
  Vec3 flat = math::normalize(Vec3(f.x, 0, f.z));
  if (glm::length(flat) < 0.5f) flat = math::normalize(Vec3(-t.up().x, 0, -t.up().z));
  if (glm::length(flat) < 0.5f) flat = {0, 0, 1};
  // The lift gives the wheels room above the ground: rest length 0.3 and radius 0.35 raise the
  // object by 0.475.
  t.setPositionAndRotation(t.position() + Vec3(0, suspensionRestLength + wheelRadius * 0.5f, 0),
                           math::lookRotation(flat));
  if (rb) {
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
    rb->wakeUp();
  }
  if (rig_) rig_->vehicle->resetSuspension();
  stillTime_ = 0;
}

}  // namespace shift::platform

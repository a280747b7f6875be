#pragma once
// VehicleController: the raycast-wheel vehicle under the car and the motorcycles.
//
// It needs a Rigidbody (the chassis) on its object. Each physics step it takes steer,
// throttle, brake and handbrake (from setInput, usually called by an input stage in
// gatherInput), runs an automatic gearbox, sets engine force, brakes and steering, and
// after the step reads back speed, engine speed and ground contact. A stopped vehicle
// without throttle holds itself with the brakes and goes to sleep, so it neither creeps
// down slopes nor shakes. Wheel positions are the tops of the suspensions in the object's
// local axes; the first `steeredWheels` of them steer.
#include <memory>

#include "platform/core/List.h"
#include "platform/scene/Object.h"

class btRigidBody;

namespace shift::platform {

class PhysicsWorld;
class Rigidbody;

// Which wheels the engine drives.
enum class DriveWheels { Rear, Front, All };

class VehicleController : public Component {
  SHIFT_CLASS(VehicleController, Component)

 public:
  VehicleController();
  ~VehicleController() override;

  List<Vec3> wheelPositions;
  int steeredWheels = 2;
  DriveWheels drive = DriveWheels::Rear;
  float wheelRadius = 0.34f;
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 30.0f;  // spring rate per kg of chassis (1/s^2)
  float suspensionDamping = 0.35f;    // fraction of critical damping
  float frictionSlip = 1.6f;          // tyre grip, as a friction coefficient
  float rollInfluence = 0.05f;        // 0 keeps cornering forces from rolling the body, 1 is physical
  float maxSteerAngle = 32.0f;        // degrees at rest
  float highSpeedSteerAngle = 6.0f;   // degrees at highSpeedSteerSpeed and above
  float highSpeedSteerSpeed = 100.0f; // km/h
  float maxLateralAcceleration = 0;   // m/s^2 the steering may ask for at speed (0: no limit)
  float engineTorque = 350.0f;        // N*m at peakRpm
  float idleRpm = 900, peakRpm = 4200, maxRpm = 6500, shiftUpRpm = 5800, shiftDownRpm = 2600;
  List<float> gearRatios;
  float reverseRatio = 3.0f;
  float finalDrive = 3.7f;
  float shiftTime = 0.25f;            // seconds without drive while changing gear
  float brakeForce = 10000.0f;        // N, all wheels together
  float handbrakeForce = 6000.0f;     // N, rear (non-steered) wheels
  float topSpeed = 200.0f;            // km/h
  float reverseTopSpeed = 30.0f;      // km/h
  float aeroDrag = 0.4f;              // N per (m/s)^2
  float rollingResistance = 120.0f;   // N
  // N against the motion while no throttle is held: the engine braking that lets a heavy vehicle
  // stop about where the driver lets go instead of rolling on. 0 (the default) coasts freely.
  float coastBraking = 0.0f;
  List<Ref<SceneObject>> wheelModels; // optional: follow the wheels (same order)

  // Sets this step's inputs: steer -1..1 (right positive), throttle -1..1 (negative drives
  // backward), brake and handbrake 0..1. Out-of-range values are clamped, NaN reads 0.
  void setInput(float steer, float throttle, float brake, float handbrake);
  float steerInput() const { return steer_; }
  float throttleInput() const { return throttle_; }
  float brakeInput() const { return brake_; }
  float handbrakeInput() const { return handbrake_; }

  // Signed speed along the vehicle's forward axis, units/s (positive forward).
  float forwardSpeed() const { return forwardSpeed_; }
  // Road speed in km/h (unsigned).
  float speedKmh() const { return speedKmh_; }
  // Engine speed in revolutions per minute.
  float rpm() const { return rpm_; }
  // Current gear: 1.. forward, 0 while reversing.
  int gear() const { return gear_; }
  // True while a gear change cuts the drive.
  bool gearChangeInProgress() const { return shiftTimer_ > 0; }
  // Number of wheels touching the ground after the last step; grounded() when any does.
  int wheelsOnGround() const { return wheelsOnGround_; }
  bool grounded() const { return wheelsOnGround_ > 0; }
  // Front wheel angle in degrees after tapering with speed.
  float steerAngle() const { return steerAngle_; }
  // The coasting force (N, 0 or more, against the motion) for a vehicle of `mass` kg moving at
  // forwardSpeed units/s: coastBraking while the throttle is released (under 0.05 either way)
  // and a wheel touches the ground, but never more than stops it within `step` seconds, so it
  // never pushes the vehicle backward. 0 for a bad (NaN, negative) force, mass or step.
  static float coastingForce(float coastBraking, float throttle, float forwardSpeed, bool grounded, float mass,
                             float step);
  // Puts the vehicle upright (keeping its heading) where it is, lifted clear of the ground, at rest.
  void reset();
  // The chassis body, or nullptr when the object has none.
  Rigidbody* rigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Called every step before the controls are applied: input stages call setInput here.
  virtual void gatherInput(float /*step*/) {}
  // Called in every simulation substep after the wheels (lean control, wheel lift).
  virtual void substep(btRigidBody& /*chassis*/, float /*dt*/) {}
  // Ratio of a forward gear (1-based), clamped to the list.
  float ratioOf(int gear) const;
  // Sets the readings as a finished step would (stand-ins for tests and benchmarks); the next
  // step of a built vehicle overwrites them.
  void setReadings(float speedKmh, int gear, float rpm, int wheelsOnGround);

 private:
  friend class PhysicsWorld;
  struct Rig;
  void prepareStep(PhysicsWorld& world, float step);
  void afterStep(PhysicsWorld& world, float step);
  void releaseVehicle(PhysicsWorld& world);
  btRigidBody* chassisBody() const;
  bool build(PhysicsWorld& world);
  void beforeSubstep(float dt);
  void afterSubstep(btRigidBody& chassis, float dt);

  std::unique_ptr<Rig> rig_;
  PhysicsWorld* world_ = nullptr;
  float steer_ = 0, throttle_ = 0, brake_ = 0, handbrake_ = 0;
  float forwardSpeed_ = 0, speedKmh_ = 0, rpm_ = 0, steerAngle_ = 0;
  int gear_ = 1;
  float shiftTimer_ = 0;
  float stillTime_ = 0;
  int wheelsOnGround_ = 0;
  float wheelBrake_[8] = {};  // N per wheel for this step
};

}  // namespace shift::platform

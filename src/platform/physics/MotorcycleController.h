#pragma once
// The two motorcycles: two raycast wheels (front steers, rear drives) kept upright by a
// lean controller, a torque about the direction of travel that leans the bike into
// turns as far as its speed and turn rate ask and holds it upright when going straight.
//
// MotorcycleController is ridden from the keyboard (arrows or WASD, Space handbrake,
// Shift lifts the front wheel at low speed) through a key reader the input layer hands
// in once; its `crash` flag, set by the rider's animation, stops the driving while set.
// InputMotorcycleController is fed by the game's motorcycle input stage instead.
#include <functional>

#include "platform/physics/VehicleController.h"

namespace shift::platform {

class MotorcycleController : public VehicleController {
  SHIFT_CLASS(MotorcycleController, VehicleController)

 public:
  // The riding keys as held in this frame.
  struct Keys {
    bool up = false, down = false, left = false, right = false;  // arrows or WASD
    bool handbrake = false;                                      // Space
    bool lift = false;                                           // Shift
  };
  using KeyReader = std::function<Keys()>;

  MotorcycleController();

  bool crash = false;          // while true: no throttle or steering, the brakes hold
  float maxLeanAngle = 30.0f;  // degrees
  float leanStiffness = 16.0f; // lean torque per kg per radian of error
  float leanDamping = 2.5f;    // lean torque per kg per radian/s
  float liftTorque = 900.0f;   // N*m pitching the nose up while Shift is held
  float liftSpeed = 30.0f;     // km/h below which Shift lifts the wheel
  float steerSpeed = 4.0f;     // how fast the keyboard steer follows the keys, per second

  // Sets the process-wide key reader of keyboard-ridden motorcycles (the input layer calls it once).
  static void setKeyReader(KeyReader reader);
  // Lean to the right in degrees (negative: left).
  float leanAngle() const { return leanDegrees_; }

 protected:
  void gatherInput(float step) override;
  void substep(btRigidBody& chassis, float dt) override;
  // Turns the rider's motor (-1..1: negative brakes, then reverses near standstill), steer and handbrake into inputs.
  void ride(float motor, float steer, float handbrake, bool reversing);

  bool lift_ = false;
  float leanDegrees_ = 0;
  float keySteer_ = 0;
  float wheelbase_ = 0;
};

class InputMotorcycleController : public MotorcycleController {
  SHIFT_CLASS(InputMotorcycleController, MotorcycleController)

 public:
  using InputStage = std::function<void(InputMotorcycleController&)>;

  // Sets (or removes) the per-step input stage; errors inside are logged and the step goes on.
  void setInputStage(InputStage stage) { stage_ = std::move(stage); }
  // True when an input stage is set.
  bool hasInputStage() const { return static_cast<bool>(stage_); }
  // Hands this step's values in: motor -1..1, steer -1..1, reversing (moving backward on purpose).
  void setRiderInput(float motor, float steer, bool reversing);
  // Signed velocity along the motorcycle's forward axis, units/s.
  float forwardVelocity() const { return forwardSpeed(); }
  // The crash flag (true stops the driving).
  bool crashed() const { return crash; }

  float motorInput = 0;    // last values handed in
  float steerInputValue = 0;
  bool reversing = false;

 protected:
  void gatherInput(float step) override;

 private:
  InputStage stage_;
};

}  // namespace shift::platform

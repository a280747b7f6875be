#pragma once
// CarInputStage: the car's input stage. Handed to its CarController, it runs every physics step
// and turns the driving statics of carcontrller into the car physics' steer, throttle, brake and
// handbrake:
//   steer      by the stored "Control": 0 the wheel (steerval), 1 the buttons (steerval1),
//              2 the device tilt (acceleration x); any other value keeps the last steer input
//   pedals     forward = clamp(-racevalue, 0, 1), reverse = clamp(racevalue, 0, 1),
//              handbrake = clamp(brakevalue, 0, 1): the brake pedal is the handbrake
//   continuous (default) the race pedal in reverse brakes a car rolling forward, then backs it
//              up; in drive it brakes a car rolling backward, then drives it forward.
//              Otherwise forward is throttle and reverse is brake, and a held Ctrl key turns
//              reverse into backward throttle
//   reset      the reset key (default Return) puts the car back on its wheels at the next step
//   righting   a car left on its side or roof, and all but still, for `rightAfter` seconds is put
//              back on its wheels where it lies (0: never), and `rightedNotice` says so for
//              `rightedNoticeSeconds`: a newcomer need not know the reset key to drive on
//   stuck      a pedal held for `stuckAfter` seconds while the car does not move (its nose
//              against a wall: steering cannot turn it there) shows `stuckNotice`, which tells
//              how to back out, until the car moves again (0: never)
#include <string>

#include "platform/input/KeyCode.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class CarController;
}

namespace shift::game {

class CarInputStage : public platform::Behaviour {
  SHIFT_CLASS(CarInputStage, platform::Behaviour)

 public:
  // Throttle and brake handed to the car for one step.
  struct Pedals {
    float throttle = 0;
    float brake = 0;
  };

  platform::Ref<platform::CarController> car;  // the target; unset: the car on this object
  bool continuousForwardAndReverse = true;
  std::string resetKey = "return";  // key name; empty turns the reset off
  float steerInput = 0;             // the stored steer input, -1..1
  float rightAfter = 0;             // seconds tipped over before the car rights itself; 0: never
  platform::Ref<platform::SceneObject> rightedNotice;  // optional: shown when the car righted itself
  float rightedNoticeSeconds = 3;
  float tippedTime = 0;             // seconds the car has lain tipped over and still
  float stuckAfter = 0;             // seconds of a pedal held without moving before the notice; 0: never
  platform::Ref<platform::SceneObject> stuckNotice;  // optional: says how to get out
  float stuckTime = 0;              // seconds the pedal has pushed a car that does not move

  // Hands the stage to the car (taking the car on this object when none is set).
  void OnEnable() override;
  // Takes the stage back from the car.
  void OnDisable() override;
  // Notes a press of the reset key for the next physics step.
  void Update() override;

  // One physics step: reads the statics and "Control" and hands the car its inputs.
  void step();
  // Throttle and brake from the pedals and the car's signed forward speed v (units/s).
  static Pedals pedals(float forward, float reverse, float v, bool continuous, bool ctrlHeld);
  // True when a car whose up axis is `up` lies on its side or roof (tilted past 60 degrees) and
  // moves slower than 2 units/s (`speed`): stuck, as no driving puts it back on its wheels.
  static bool tippedOver(const platform::Vec3& up, float speed);
  // True when the pedals drive (`throttle` beyond 0.1 either way) a car moving slower than
  // 0.5 units/s (`speed`): it is pushing against something.
  static bool pushingStill(float throttle, float speed);

 private:
  platform::Ref<platform::CarController> fed_;
  platform::KeyCode resetCode_ = platform::KeyCode::None;
  bool resetRequested_ = false;
  float noticeLeft_ = 0;
};

}  // namespace shift::game

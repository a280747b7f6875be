#pragma once
// DrivingKeys: the keyboard and the gamepad as a second pair of hands on the on-screen driving
// controls. They press the same handlers as the touch controls, so every vehicle reads one set
// of statics whatever the player holds. The keys are the actions of game/state/GameActions (the
// player may rebind them); their defaults:
//
//   steer          Left/Right arrows, A/D, gamepad left stick x, d-pad left/right
//                  car: while held it is the wheel's value (steerval) and the steer buttons'
//                  value (steerval1), so it steers in the wheel and the buttons modes; the tilt
//                  mode already falls back to the same keys. Bike: the bike wheel's value.
//   race pedal     Up arrow, W, gamepad right trigger
//                  car: Racebuttndown / RacebuttnUp (forward in drive, backward in reverse);
//                  bike: racebtndown / racebtnup
//   reverse        Down arrow, S, gamepad left trigger
//                  car: the race pedal as if in reverse (racevalue +1: brakes, then backs up),
//                  the gear button stays as it is; bike: reversebtndown / reversebtnup
//   brake pedal    Space, gamepad east button: brakebuttndown / brakebuttnUp
//   gear           G, gamepad north button: carcontrller.Gear
//   transform      T, gamepad right shoulder: the form button on screen (ShootScript)
//
// Pedals and buttons act on the edges only (press and release), so a key that is not touched
// never overrides a finger on the screen. The edges are kept per instance, so each user (the car
// controls, the bike controls, the transformation) holds its own. Reading allocates nothing.
namespace shift::game {

class carcontrller;
class BikeController;

class DrivingKeys {
 public:
  // What the keys and the gamepad hold this frame.
  struct Held {
    float steer = 0;  // -1..1, right positive
    bool race = false, reverse = false, brake = false, gear = false, transform = false;
  };

  // Reads the keyboard and the gamepad.
  static Held read();

  // Applies this frame's keys to the car controls; call after the wheel has published steerval.
  void drive(carcontrller& controls);
  // Applies this frame's keys to the bike controls; call after the wheel has published steerval1.
  void ride(BikeController& controls);
  // True in the frame the transform key went down.
  bool transformPressed();

 private:
  Held last_;
};

}  // namespace shift::game

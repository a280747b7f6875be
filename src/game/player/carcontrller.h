#pragma once
// carcontrller: the car's on-screen driving controls. Its handlers (steer buttons, race and
// brake pedals, gear button) write the process-wide input statics below, and every frame it
// publishes the wheel's position; the car's input stage (CarInputStage) reads them every physics
// step. The keyboard and gamepad press the same handlers (DrivingKeys).
//
// Statics start at zero when the process starts, and no scene load resets them: the next level
// starts in the gear last chosen, and a held pedal keeps its value until its release handler.
#include <string>

#include "game/player/DrivingKeys.h"
#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Image;
}

namespace shift::game {

class Steering_Script;

class carcontrller : public platform::Behaviour {
  SHIFT_CLASS(carcontrller, platform::Behaviour)

 public:
  // Race pedal: -1 held in drive, +1 held in reverse, 0 released.
  static inline int racevalue = 0;
  // 1 while the brake pedal is held.
  static inline int brakevalue = 0;
  // False: drive; true: reverse.
  static inline bool gear = false;
  // Steering from the on-screen wheel, -1..1.
  static inline float steerval = 0;
  // Steering from the buttons: -1 left held, 1 right held, 0.
  static inline float steerval1 = 0;

  platform::Ref<Steering_Script> str;     // the car's steering wheel
  platform::Ref<platform::Image> gearimg;  // the gear button's picture
  platform::List<std::string> gearsp;      // sprite names: [0] drive, [1] reverse

  // Publishes the wheel: steerval = str.GetClampedValue(); then the keyboard and gamepad.
  void Update() override;

  // Steer button pressed: i = 1 right (+1), i = 0 left (-1); any other i changes nothing.
  void btndown(int i);
  // Steer button released: steerval1 = 0.
  void btnup();
  // Race pedal pressed: +1 in reverse gear, -1 in drive.
  void Racebuttndown();
  void RacebuttnUp();
  void brakebuttndown();
  void brakebuttnUp();
  // Toggles drive and reverse and shows the matching picture (the pedal already held keeps its value).
  void Gear();

 private:
  DrivingKeys keys_;
};

}  // namespace shift::game

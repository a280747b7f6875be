#pragma once
// Motorcycles that read what a test sets: no chassis, so no physics step overwrites the
// speed, gear, engine speed and ground contact they report.
#include "platform/physics/MotorcycleController.h"

namespace shift::testing {

class StandInMotorcycle : public platform::MotorcycleController {
 public:
  void read(float speedKmh, int gear, float rpm = 0, bool grounded = true) {
    setReadings(speedKmh, gear, rpm, grounded ? 2 : 0);
  }
};

class StandInInputMotorcycle : public platform::InputMotorcycleController {
 public:
  void read(float speedKmh, int gear, float rpm = 0, bool grounded = true) {
    setReadings(speedKmh, gear, rpm, grounded ? 2 : 0);
  }
};

}  // namespace shift::testing

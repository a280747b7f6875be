#pragma once
// ScriptedDriver: drives vehicles without a player, for demos and soak runs. It hands
// the car an input stage that follows `route` (world points, looped) at `cruiseSpeed`,
// slowing for corners, hands the motorcycle a stage that rides straight on at
// `bikeThrottle`, and logs both speeds every `logEvery` seconds.
#include "platform/core/List.h"
#include "platform/physics/CarController.h"
#include "platform/physics/MotorcycleController.h"
#include "platform/scene/Object.h"

namespace shift::platform {

class ScriptedDriver : public Behaviour {
  SHIFT_CLASS(ScriptedDriver, Behaviour)

 public:
  Ref<CarController> car;
  List<Vec3> route;
  float cruiseSpeed = 45.0f;  // km/h on the straights
  float cornerSpeed = 20.0f;  // km/h into a corner
  Ref<InputMotorcycleController> motorcycle;
  float bikeThrottle = 0.6f;
  float logEvery = 1.0f;      // seconds
  int laps = 0;               // completed laps of the route
  int nextPoint = 0;          // index of the route point the car heads for

  void Start() override;
  void Update() override;

 private:
  void steerCar(CarController& c);
  float sinceLog_ = 0;
};

}  // namespace shift::platform

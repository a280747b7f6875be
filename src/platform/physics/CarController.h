#pragma once
// CarController: a four-wheeled car on the raycast vehicle. The game's input stage is
// handed in once with setInputStage and runs every physics step before the simulation;
// it reads the on-screen controls and calls setInput (and reset when asked).
#include <functional>

#include "platform/physics/VehicleController.h"

namespace shift::platform {

class CarController : public VehicleController {
  SHIFT_CLASS(CarController, VehicleController)

 public:
  using InputStage = std::function<void(CarController&)>;

  // Sets (or, with an empty function, removes) the per-step input stage. An error thrown
  // inside it is logged as "CarController.InputStage on <path>: ..." and the step goes on.
  void setInputStage(InputStage stage) { stage_ = std::move(stage); }
  // True when an input stage is set.
  bool hasInputStage() const { return static_cast<bool>(stage_); }

 protected:
  void gatherInput(float step) override;

 private:
  InputStage stage_;
};

}  // namespace shift::platform

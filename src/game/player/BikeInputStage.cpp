/*
 * Registers step() as a callback on the motorcycle while this component is enabled, so the
 * controller decides when input is read. Each step copies the current BikeController statics and
 * stores none of them.
 */
#include "game/player/BikeInputStage.h"

#include <algorithm>

#include "game/player/BikeController.h"
#include "platform/physics/MotorcycleController.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

using platform::InputMotorcycleController;

SHIFT_REGISTER(BikeInputStage) { r.field<&BikeInputStage::motorcycle>("motorcycle"); }

void BikeInputStage::OnEnable() {
  if (!motorcycle.isSet()) motorcycle = getComponent<InputMotorcycleController>();
  InputMotorcycleController* target = motorcycle.getOrNull();
  if (!target) return;
  platform::Ref<BikeInputStage> self(this);
  target->setInputStage([self](InputMotorcycleController&) { self->step(); });
  // Remembers who received the callback, so OnDisable clears that one even if the motorcycle field
  // has changed since.
  fed_ = target;
}

void BikeInputStage::OnDisable() {
  if (InputMotorcycleController* target = fed_.getOrNull()) target->setInputStage({});
  fed_ = nullptr;
}

void BikeInputStage::step() {
  InputMotorcycleController* bike = motorcycle.getOrNull();
  if (!bike) return;
  if (bike->crashed()) {
    bike->setRiderInput(0, 0, false);
    return;
  }
  float m = static_cast<float>(BikeController::raceval1);
  if (bike->gearChangeInProgress()) m = std::clamp(m, -1.0f, 0.0f);
  // A negative motor while still rolling forward is passed with reversing false; it turns true
  // once the velocity drops below zero.
  bike->setRiderInput(m, BikeController::steerval1, m < 0 && bike->forwardVelocity() < 0);
}

}  // namespace shift::game

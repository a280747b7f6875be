/*
 * Combines two kinds of input: the steering value is sampled again every frame, while the throttle
 * changes on button events and keeps its value between them.
 */
#include "game/player/BikeController.h"

#include "game/player/Steering_Script.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(BikeController) {
  r.staticField<&BikeController::raceval1>("raceval1");
  r.staticField<&BikeController::steerval1>("steerval1");
  r.field<&BikeController::sc>("sc");
  r.method<&BikeController::racebtndown>("racebtndown");
  r.method<&BikeController::racebtnup>("racebtnup");
  r.method<&BikeController::reversebtndown>("reversebtndown");
  r.method<&BikeController::reversebtnup>("reversebtnup");
}

void BikeController::Update() {
  steerval1 = sc->GetClampedValue();
  keys_.ride(*this);
}

void BikeController::racebtndown() { raceval1 = 1; }

// The last event wins: releasing race gives 0 even if reverse was pressed meanwhile.
void BikeController::racebtnup() { raceval1 = 0; }

void BikeController::reversebtndown() { raceval1 = -1; }

void BikeController::reversebtnup() { raceval1 = 0; }

}  // namespace shift::game

#include "game/player/BikeController.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(BikeController) {
  r.staticField<&BikeController::raceval1>("raceval1");
  r.staticField<&BikeController::steerval1>("steerval1");
}

}  // namespace shift::game

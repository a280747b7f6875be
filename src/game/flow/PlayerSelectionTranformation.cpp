#include "game/flow/PlayerSelectionTranformation.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(PlayerSelectionTranformation) {
  r.staticField<&PlayerSelectionTranformation::PlayerCash>("PlayerCash");
}

}  // namespace shift::game

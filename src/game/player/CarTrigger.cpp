#include "game/player/CarTrigger.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(CarTrigger) {
  r.staticField<&CarTrigger::iscardrive>("iscardrive");
}

}  // namespace shift::game

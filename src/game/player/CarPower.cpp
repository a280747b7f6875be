#include "game/player/CarPower.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(CarPower) {
  r.staticField<&CarPower::ispower>("ispower");
}

}  // namespace shift::game

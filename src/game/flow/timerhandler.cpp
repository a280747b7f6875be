#include "game/flow/timerhandler.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(timerhandler) {
  r.staticField<&timerhandler::timerval>("timerval");
}

}  // namespace shift::game

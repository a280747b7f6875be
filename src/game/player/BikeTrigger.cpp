#include "game/player/BikeTrigger.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(BikeTrigger) {
  r.staticField<&BikeTrigger::isbikeride>("isbikeride");
}

}  // namespace shift::game

#include "game/missions/StretcherManager1.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(StretcherManager1) {
  r.staticField<&StretcherManager1::isenterr>("isenterr");
}

}  // namespace shift::game

#include "game/missions/parkingtrigger.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(parkingtrigger) {
  r.staticField<&parkingtrigger::isfrntt>("isfrntt");
}

}  // namespace shift::game

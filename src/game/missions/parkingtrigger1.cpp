#include "game/missions/parkingtrigger1.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(parkingtrigger1) {
  r.staticField<&parkingtrigger1::isfrnttt>("isfrnttt");
}

}  // namespace shift::game

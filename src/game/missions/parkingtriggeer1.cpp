#include "game/missions/parkingtriggeer1.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(parkingtriggeer1) {
  r.staticField<&parkingtriggeer1::isbacktt>("isbacktt");
}

}  // namespace shift::game

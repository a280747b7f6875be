#include "game/missions/parkingtriggeer.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(parkingtriggeer) {
  r.staticField<&parkingtriggeer::isbackt>("isbackt");
}

}  // namespace shift::game

#include "game/flow/LevelSelectionManager.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(LevelSelectionManager) {
  r.staticField<&LevelSelectionManager::levelnumber>("levelnumber");
}

}  // namespace shift::game

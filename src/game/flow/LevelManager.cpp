/*
 * Turns the static level number into the one child to activate.
 */
#include "game/flow/LevelManager.h"

#include "game/flow/LevelSelectionManager.h"
#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Transform.h"

namespace shift::game {

SHIFT_REGISTER(LevelManager) {}

void LevelManager::Start() {
  const int n = LevelSelectionManager::levelnumber;
  platform::Log::info("levelselection num{}", n);
  // Levels count from 1 and children from 0: level 3 activates child 2.
  transform().getChild(n - 1).object().setActive(true);
}

}  // namespace shift::game

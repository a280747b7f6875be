#include "game/flow/DefaultLevelNumber.h"

#include "game/flow/LevelSelectionManager.h"
#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(DefaultLevelNumber) { r.field<&DefaultLevelNumber::level>("level"); }

void DefaultLevelNumber::Awake() {
  int& chosen = LevelSelectionManager::levelnumber;
  if (chosen >= 1 && chosen <= 10) return;
  // A bad setting in the scene data must not become the level everything else reads.
  if (level < 1 || level > 10) {
    platform::Log::info("DefaultLevelNumber on {}: level {} is not one of 1..10; keeping {}", object().name(), level,
                        chosen);
    return;
  }
  chosen = level;
}

}  // namespace shift::game

#include "game/state/SavedKeys.h"

namespace shift::game::keys {
static_assert(kAll.size() == 16, "the saved-game format has sixteen keys");
}  // namespace shift::game::keys

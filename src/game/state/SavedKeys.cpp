/*
 * Turns raw saved integers into usable values and does cash sums that cannot wrap.
 */
#include "game/state/SavedKeys.h"

#include <algorithm>
#include <climits>

#include "platform/store/Store.h"

namespace shift::game::keys {
static_assert(kAll.size() == 16, "the saved-game format has sixteen keys");

int selectedPlayer(const platform::Store& store) { return std::clamp(store.getInt(SelectedPlayer), 0, kCharacters - 1); }

int locks(const platform::Store& store) { return std::clamp(store.getInt(Locks), 0, kMaxLocks); }

int playerCash(const platform::Store& store) { return std::max(store.getInt(PlayerCash), 0); }

int addCash(int cash, int amount) {
  // Widened before adding: INT_MAX plus 1 fits here and is clamped back to INT_MAX, while 50 plus
  // -80 gives 0.
  const long long sum = static_cast<long long>(cash) + amount;
  return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

}  // namespace shift::game::keys

/*
 * Accepts each batch of changes as saved without writing it.
 */
#include "platform/store/MemoryStore.h"

namespace shift::platform {

bool MemoryStore::saveChanges(std::span<const Entry* const>) { return true; }

}  // namespace shift::platform

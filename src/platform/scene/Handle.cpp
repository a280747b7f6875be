/*
 * Hands out ids made of a slot index and a generation, reusing freed slots so the table grows only
 * when none is free.
 */
#include "platform/scene/Handle.h"

namespace shift::platform {
namespace {
std::vector<uint32_t>& freeList() {
  static std::vector<uint32_t> list;
  return list;
}
}  // namespace

Handles::Id Handles::allocate() {
  auto& gens = generations_;
  auto& free = freeList();
  if (!free.empty()) {
    uint32_t index = free.back();
    free.pop_back();
    return {index, gens[index]};
  }
  gens.push_back(1);
  return {static_cast<uint32_t>(gens.size() - 1), 1};
}

void Handles::release(Id id) {
  auto& gens = generations_;
  // A second release does nothing, so a slot can't enter the free list twice.
  if (!alive(id)) return;
  // Skip 0 on wrap so a stale id can never match again by accident.
  uint32_t next = gens[id.index] + 1;
  // Releasing id {0, 1} moves slot 0 to generation 2, so old refs to {0, 1} read as dead.
  gens[id.index] = next == 0 ? 1 : next;
  freeList().push_back(id.index);
}

void throwMissingReference(bool wasSet) {
  throw MissingReference(wasSet ? "the referenced object was destroyed" : "a reference is not set");
}

}  // namespace shift::platform

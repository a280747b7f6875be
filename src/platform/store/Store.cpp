/*
 * Keeps the values in a hash map that answers reads, and lists the entries changed since the last
 * successful save. A write marks its entry dirty and queues it once; commitFrame() hands the queue
 * to the backend and clears the marks only when that succeeds.
 */
#include "platform/store/Store.h"

namespace shift::platform {

int Store::getInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second.value;
}

void Store::setInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Slot{value, false}).first;
  } else if (it->second.value == value) {
    return;  // unchanged values cost no transaction
  } else {
    it->second.value = value;
  }
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirty_.push_back(&*it);
  }
}

bool Store::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Store::load(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), Slot{value, false});
  else
    it->second.value = value;
}

void Store::commitFrame() {
  if (dirty_.empty() || closed_) return;
  // On failure the keys stay dirty so the next frame tries again; the backend logs it.
  if (!saveChanges(dirty_)) return;
  for (Entry* entry : dirty_) entry->second.dirty = false;
  dirty_.clear();
  ++commits_;
}

void Store::close() {
  if (closed_) return;
  // This has to come before closed_ is set, because commitFrame() returns at once on a closed
  // store.
  commitFrame();
  closed_ = true;
  closeBackend();
}

}  // namespace shift::platform

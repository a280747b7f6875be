/*
 * Runs delayed method calls in order of due time. schedule puts the call's data in a pool slot and
 * a small key in a heap; runDue pops due keys, frees their slots and invokes the methods.
 */
#include "platform/scene/Scheduler.h"

#include <algorithm>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {

uint32_t Scheduler::allocate() {
  // More than 16 million pending calls is a runaway loop, not a game.
  if (freeSlots_.empty() && calls_.size() >= (size_t{1} << kSlotBits))
    throw GameError("too many delayed calls pending");
  if (!freeSlots_.empty()) {
    uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    return slot;
  }
  calls_.emplace_back();
  return static_cast<uint32_t>(calls_.size() - 1);
}

void Scheduler::schedule(Component& target, const MethodInfo& method, double due, Arg arg, float rate) {
  uint32_t slot = allocate();
  Call& c = calls_[slot];
  c.target = &target;
  c.method = &method;
  c.arg = std::move(arg);
  c.rate = rate;
  c.cancelled = false;
  // Sequence 3 in slot 5 gives 3 * 16777216 + 5 = 50331653, which sorts after any call of sequence
  // 2 with the same due time.
  heap_.push_back(Key{due, (nextSeq_++ << kSlotBits) | slot});
  std::push_heap(heap_.begin(), heap_.end(), later);
}

void Scheduler::runDue(double now) {
  // Calls scheduled during this pass wait for the next one, even with no delay.
  const uint64_t limit = nextSeq_;
  while (!heap_.empty()) {
    const Key top = heap_.front();
    if (top.due > now || top.seq() >= limit) break;
    std::pop_heap(heap_.begin(), heap_.end(), later);
    heap_.pop_back();
    // Take the call out before running it: the call may schedule others into the pool.
    Call call = std::move(calls_[top.slot()]);
    calls_[top.slot()].target = nullptr;
    freeSlots_.push_back(top.slot());
    if (call.cancelled) continue;
    Component* c = call.target.getOrNull();
    if (!c) continue;
    // Rescheduled before the invoke, so the method can cancel its own repeat. Counting from the
    // due time avoids drift: due 1.0 at rate 0.5, run at 1.02, comes next at 1.5.
    if (call.rate > 0) schedule(*c, *call.method, top.due + call.rate, call.arg, call.rate);
    Scene::guarded(*c, call.method->name.c_str(), [&] { call.method->invoke(*c, call.arg); });
  }
}

void Scheduler::cancel(const Component& target, std::string_view method) {
  for (const Key& k : heap_) {
    Call& c = calls_[k.slot()];
    // Only marked, since taking keys out of the middle would break the heap; runDue discards the
    // call when its key comes up.
    if (c.target.getOrNull() == &target && (method.empty() || c.method->name == method)) c.cancelled = true;
  }
}

bool Scheduler::pending(const Component& target, std::string_view method) const {
  return std::any_of(heap_.begin(), heap_.end(), [&](const Key& k) {
    const Call& c = calls_[k.slot()];
    return !c.cancelled && c.target.getOrNull() == &target && (method.empty() || c.method->name == method);
  });
}

}  // namespace shift::platform

#pragma once
// Delayed calls of a method by name: a binary heap keyed by (due time, sequence).
// Calls are never merged; two calls of one method both run. Due times count scaled
// game time, so they stand still while the time scale is 0.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/typeinfo/Value.h"

namespace shift::platform {

class Component;
struct MethodInfo;

class Scheduler {
 public:
  Scheduler() {
    heap_.reserve(256);
    calls_.reserve(256);
    freeSlots_.reserve(256);
  }
  // Schedules method on target at game time `due` (repeating every `rate` s when rate > 0).
  void schedule(Component& target, const MethodInfo& method, double due, Arg arg = {}, float rate = 0);
  // Runs every call due at or before `now` that was scheduled before this pass, by due time then order.
  // Calls on destroyed targets are dropped. Errors inside a call are logged and the pass goes on.
  void runDue(double now);
  // Cancels the pending calls of target (all, or of one method when a name is given).
  void cancel(const Component& target, std::string_view method = {});
  // True when target has a pending call (of that method).
  bool pending(const Component& target, std::string_view method = {}) const;
  // Number of pending calls.
  size_t size() const { return heap_.size(); }
  // Drops everything (a test reset).
  void clear() {
    heap_.clear();
    calls_.clear();
    freeSlots_.clear();
  }

 private:
  // The heap holds small keys only; what a call needs lives in a pool beside it, so heap
  // moves stay cheap with many calls pending.
  // 16 bytes: the sequence number in the high 40 bits and the pool slot in the low 24, so one
  // integer compare orders calls of equal due time by scheduling order.
  struct Key {
    double due;
    uint64_t order;
    uint64_t seq() const { return order >> kSlotBits; }
    uint32_t slot() const { return static_cast<uint32_t>(order & ((uint64_t{1} << kSlotBits) - 1)); }
  };
  static constexpr int kSlotBits = 24;
  struct Call {
    Ref<Component> target;
    const MethodInfo* method = nullptr;
    Arg arg;
    float rate = 0;
    bool cancelled = false;
  };
  static bool later(const Key& a, const Key& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }
  uint32_t allocate();

  std::vector<Key> heap_;
  std::vector<Call> calls_;
  std::vector<uint32_t> freeSlots_;
  uint64_t nextSeq_ = 0;
};

}  // namespace shift::platform

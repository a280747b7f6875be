#pragma once
// Delayed calls of a method by name: a binary heap keyed by (due time, sequence).
// Calls are never merged; two calls of one method both run. Due times count scaled
// game time, so they stand still while the time scale is 0.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/reflect/Value.h"
#include "platform/scene/Handle.h"

namespace shift::platform {

class Component;
struct MethodInfo;

class Scheduler {
 public:
  Scheduler() { heap_.reserve(256); }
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
  void clear() { heap_.clear(); }

 private:
  struct Entry {
    double due;
    uint64_t seq;
    Ref<Component> target;
    const MethodInfo* method;
    Arg arg;
    float rate;
    bool cancelled;
  };
  static bool later(const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }
  std::vector<Entry> heap_;
  uint64_t nextSeq_ = 0;
};

}  // namespace shift::platform

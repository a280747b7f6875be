#include "platform/scene/Scheduler.h"

#include <algorithm>

#include "platform/reflect/ClassInfo.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

void Scheduler::schedule(Component& target, const MethodInfo& method, double due, Arg arg, float rate) {
  heap_.push_back(Entry{due, nextSeq_++, &target, &method, std::move(arg), rate, false});
  std::push_heap(heap_.begin(), heap_.end(), later);
}

void Scheduler::runDue(double now) {
  // Calls scheduled during this pass wait for the next one, even with no delay.
  const uint64_t limit = nextSeq_;
  while (!heap_.empty()) {
    const Entry& top = heap_.front();
    if (top.due > now || top.seq >= limit) break;
    std::pop_heap(heap_.begin(), heap_.end(), later);
    Entry e = std::move(heap_.back());
    heap_.pop_back();
    if (e.cancelled) continue;
    Component* c = e.target.getOrNull();
    if (!c) continue;
    if (e.rate > 0) schedule(*c, *e.method, e.due + e.rate, e.arg, e.rate);
    Scene::guarded(*c, e.method->name.c_str(), [&] { e.method->invoke(*c, e.arg); });
  }
}

void Scheduler::cancel(const Component& target, std::string_view method) {
  for (Entry& e : heap_)
    if (e.target.getOrNull() == &target && (method.empty() || e.method->name == method)) e.cancelled = true;
}

bool Scheduler::pending(const Component& target, std::string_view method) const {
  return std::any_of(heap_.begin(), heap_.end(), [&](const Entry& e) {
    return !e.cancelled && e.target.getOrNull() == &target && (method.empty() || e.method->name == method);
  });
}

}  // namespace shift::platform

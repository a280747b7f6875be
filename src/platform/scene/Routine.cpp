/*
 * Turns a co_await into a due frame or time stored in the coroutine's promise, then resumes the
 * suspended coroutine from runDue once that point is reached. start runs the first step itself and
 * keeps only a routine that has suspended again. Stopping just sets a flag, so a stopped frame
 * stays allocated until the sweep at the end of runDue or until clear.
 */
#include "platform/scene/Routine.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Wait::Frame;
  // Waiting during frame 10 sets 11, so the pass of frame 10 leaves the routine suspended.
  resumeFrame = Engine::current().time().frameCount + 1;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = Wait::Seconds;
  resumeAt = Engine::current().time().time + static_cast<double>(w.seconds);
  return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Routines::~Routines() { clear(); }

// False tells the caller that the routine is over. An exception kept by the promise is rethrown
// inside Scene::guarded, with the owner as context, and ends the routine too.
bool Routines::step(Running& r) {
  Component* owner = r.owner.getOrNull();
  if (!owner || r.stopped) return false;
  r.handle.resume();
  auto& p = r.handle.promise();
  if (p.error) {
    std::exception_ptr err = p.error;
    p.error = nullptr;
    Scene::guarded(*owner, "routine", [&] { std::rethrow_exception(err); });
    return false;
  }
  return !r.handle.done();
}

RoutineHandle Routines::start(Component& owner, Routine routine) {
  Running r{nextId_++, &owner, routine.release(), false};
  if (!r.handle) return {};
  if (!owner.object().activeInHierarchy()) {
    // Like a routine on an inactive object: it never runs.
    r.handle.destroy();
    return {};
  }
  if (!step(r)) {
    r.handle.destroy();
    return {};
  }
  RoutineHandle h(r.id);
  (inPass_ ? started_ : running_).push_back(r);
  return h;
}

// Only the flag is set, because a routine may stop itself while it runs and its frame must not be
// destroyed under it.
void Routines::stop(const RoutineHandle& h) {
  for (auto* list : {&running_, &started_})
    for (Running& r : *list)
      if (r.id == h.id()) r.stopped = true;
}

void Routines::stopOwnedBy(const Component& owner) {
  for (auto* list : {&running_, &started_})
    for (Running& r : *list)
      if (r.owner.getOrNull() == &owner) r.stopped = true;
}

void Routines::runDue() {
  inPass_ = true;
  TimeState& t = Engine::current().time();
  for (size_t i = 0; i < running_.size(); ++i) {
    Running& r = running_[i];
    if (r.stopped || !r.owner) continue;
    auto& p = r.handle.promise();
    bool due = p.wait == Routine::promise_type::Wait::Frame ? t.frameCount >= p.resumeFrame
                                                            : t.time >= p.resumeAt;
    if (!due) continue;
    // A step may start routines (into started_) but never reallocates running_.
    Running copy = r;
    // Success leaves the slot alone, so a stop requested during the step still counts.
    if (!step(copy)) running_[i].stopped = true;
  }
  inPass_ = false;
  // Drop finished and stopped routines in place, keeping order.
  size_t out = 0;
  for (size_t i = 0; i < running_.size(); ++i) {
    Running& r = running_[i];
    if (r.stopped || !r.owner) {
      r.handle.destroy();
      continue;
    }
    running_[out++] = r;
  }
  running_.resize(out);
  // Merged after the sweep, so a routine started in this pass gets its second step in a later one.
  for (Running& r : started_) running_.push_back(r);
  started_.clear();
}

void Routines::clear() {
  for (Running& r : running_) r.handle.destroy();
  for (Running& r : started_) r.handle.destroy();
  running_.clear();
  started_.clear();
}

}  // namespace shift::platform

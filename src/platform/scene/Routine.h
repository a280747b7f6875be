#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the frame loop.
//
//   Routine Blink() { for (;;) { light->setEnabled(!light->enabled()); co_await WaitForSeconds{0.5f}; } }
//   StartCoroutine(Blink());
//
// The first step runs at once when started. `co_await NextFrame{}` resumes in the next
// frame's routine pass; `co_await WaitForSeconds{s}` once s scaled seconds have passed
// (standing still while the time scale is 0). A routine stops when it returns, when
// stopped through its handle, or when its owner is destroyed or its object deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <vector>

#include "platform/scene/Handle.h"

namespace shift::platform {

class Component;

struct NextFrame {};
struct WaitForSeconds {
  float seconds = 0;
};

class Routine {
 public:
  struct promise_type {
    enum class Wait { None, Frame, Seconds };
    Wait wait = Wait::None;
    double resumeAt = 0;
    long resumeFrame = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitForSeconds w);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();
  // Gives up ownership of the coroutine frame.
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Identifies one started routine, for stopping it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  uint64_t id_ = 0;
};

// The running routines of the engine.
class Routines {
 public:
  Routines() { running_.reserve(64); }
  ~Routines();
  // Starts r owned by owner; runs its first step now. Returns a handle (empty if it finished at once).
  RoutineHandle start(Component& owner, Routine r);
  // Stops one routine; a stale handle is ignored.
  void stop(const RoutineHandle& h);
  // Stops every routine owned by owner.
  void stopOwnedBy(const Component& owner);
  // Resumes the routines that are due; drops those whose owner is gone or inactive.
  void runDue();
  // Number of running routines.
  size_t size() const { return running_.size(); }
  // Stops everything.
  void clear();

 private:
  struct Running {
    uint64_t id;
    Ref<Component> owner;
    Routine::Handle handle;
    bool stopped;
  };
  // Runs one step; returns true while the routine goes on.
  bool step(Running& r);
  std::vector<Running> running_;
  std::vector<Running> started_;  // started during runDue, merged after it
  bool inPass_ = false;
  uint64_t nextId_ = 1;
};

}  // namespace shift::platform

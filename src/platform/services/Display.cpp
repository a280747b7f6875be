/*
 * Tells whether the picture fills the screen, asking the window through its hook when one is
 * installed and a remembered wish otherwise. Switching updates the wish in both cases, so the
 * answer carries over when the window goes. A reset hook clears this shared state.
 */
#include "platform/services/Display.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {
namespace {

struct State {
  Display::Hook hook;
  bool wish = false;
  int requests = 0;
};

State& state() {
  static State s;
  return s;
}

const char* onOff(bool on) { return on ? "on" : "off"; }

[[maybe_unused]] const bool kReset = Registry::addResetHook(&Display::reset);

}  // namespace

void Display::install(Hook hook) {
  if (!hook.switchTo || !hook.current) {
    uninstall();
    return;
  }
  state().hook = std::move(hook);
}

void Display::uninstall() {
  State& s = state();
  // Read before the hook is cleared, because the window may have changed since the last
  // setFullscreen.
  if (s.hook.current) s.wish = s.hook.current();
  s.hook = {};
}

bool Display::hasWindow() { return static_cast<bool>(state().hook.switchTo); }

bool Display::setFullscreen(bool on) {
  State& s = state();
  ++s.requests;
  if (s.hook.switchTo) {
    const bool before = s.hook.current();
    s.wish = s.hook.switchTo(on);
    // Compares the state reached, not the one asked for: a window that is off and refuses to go on
    // gives false twice and logs nothing.
    if (s.wish != before) Log::info("Fullscreen {}", onOff(s.wish));
    return s.wish;
  }
  if (s.wish != on) Log::info("Fullscreen {} wished; no window to switch", onOff(on));
  s.wish = on;
  return s.wish;
}

bool Display::fullscreen() {
  const State& s = state();
  return s.hook.current ? s.hook.current() : s.wish;
}

int Display::requests() { return state().requests; }

void Display::reset() { state() = State{}; }

}  // namespace shift::platform

#pragma once
// The display as the game sees it: whether the picture fills the screen. The app installs a hook
// to its window; without one (headless runs, tests) a wish is only kept, and each change of the
// wish is logged as one line, so scripts can see it.
#include <functional>

namespace shift::platform {

class Display {
 public:
  // The app's window: `switchTo` asks the window for fullscreen (true) or a window (false) and
  // returns the state it reached; `current` reads the window's state (it may change by itself, F11).
  struct Hook {
    std::function<bool(bool on)> switchTo;
    std::function<bool()> current;
  };

  // Installs the window hook; a hook with either function empty removes it (the kept wish stays).
  static void install(Hook hook);
  // Removes the window hook; the window's last state becomes the kept wish.
  static void uninstall();
  // True when a window hook is installed.
  static bool hasWindow();
  // Asks for fullscreen or a window; returns the state in effect afterwards (the window may refuse).
  static bool setFullscreen(bool on);
  // The state in effect: the window's when there is one, else the kept wish.
  static bool fullscreen();
  // How many times setFullscreen was called since the process started (or reset()): 0 means
  // nobody has chosen yet, so a saved setting may still be applied.
  static int requests();
  // Back to the start: no hook, no fullscreen, no requests (for tests and a fresh engine).
  static void reset();
};

}  // namespace shift::platform

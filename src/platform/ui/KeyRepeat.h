#pragma once
// KeyRepeat: when a held arrow key or d-pad button moves a menu's focus again. The press itself
// is the first move; held past kDelay the next one comes, then one every kInterval, as the
// menus of desktop programs and consoles do. Runs on unscaled time, so a paused level's panel
// repeats too.
namespace shift::platform {

class KeyRepeat {
 public:
  static constexpr float kDelay = 0.4f;      // s from the press to the first repeat
  static constexpr float kInterval = 0.12f;  // s between repeats after it

  // The key went down: the hold starts again from 0.
  void press();
  // The key is still held dt seconds later; true when a repeat falls due in that time (at most one a call).
  bool advance(float dt);

 private:
  float held_ = 0;      // s since the press
  float nextDue_ = kDelay;
};

}  // namespace shift::platform

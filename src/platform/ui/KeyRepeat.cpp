#include "platform/ui/KeyRepeat.h"

namespace shift::platform {

void KeyRepeat::press() {
  held_ = 0;
  nextDue_ = kDelay;
}

bool KeyRepeat::advance(float dt) {
  held_ += dt;
  if (held_ < nextDue_) return false;
  // A long frame gives one move, not a burst: the next repeat is counted from now.
  nextDue_ = nextDue_ + kInterval > held_ ? nextDue_ + kInterval : held_ + kInterval;
  return true;
}

}  // namespace shift::platform

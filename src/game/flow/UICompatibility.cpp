/*
 * Passes the given value on to the current touch-gesture layer, which is looked up at each call,
 * so no pointer outlives a layer.
 */
#include "game/flow/UICompatibility.h"

#include "platform/input/TouchGestures.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(UICompatibility) { r.method<&UICompatibility::SetCompatibility>("SetCompatibility"); }

void UICompatibility::SetCompatibility(bool value) {
  if (platform::TouchGestures* gestures = platform::TouchGestures::current()) gestures->setUiMode(value);
}

}  // namespace shift::game

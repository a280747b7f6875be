/*
 * Registers the probe's methods by name so that bindings can find and call them.
 */
#include "UiFixture.h"

#include "platform/reflect/Reflect.h"

namespace shift::testing {

SHIFT_REGISTER(UiProbe) {
  r.method<&UiProbe::Hit>("Hit");
  r.method<&UiProbe::HitWith>("HitWith");
  r.method<&UiProbe::Value>("Value");
  r.method<&UiProbe::Flag>("Flag");
}

}  // namespace shift::testing

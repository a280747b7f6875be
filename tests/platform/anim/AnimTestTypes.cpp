/*
 * Registers the probe components' methods and fields under the names that animation events and
 * property curves look up, while MotionSink registers with no named members.
 */
#include "AnimTestTypes.h"

#include "platform/reflect/Reflect.h"

namespace shift::testing {

SHIFT_REGISTER(AnimEventProbe) {
  r.method<&AnimEventProbe::Expolsion>("Expolsion");
  r.method<&AnimEventProbe::Hit>("Hit");
}

SHIFT_REGISTER(AnimFieldProbe) {
  r.field<&AnimFieldProbe::amount>("amount");
  r.field<&AnimFieldProbe::color>("color");
}

SHIFT_REGISTER(MotionSink) {}

}  // namespace shift::testing

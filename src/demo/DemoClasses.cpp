#include "demo/DemoClasses.h"

#include "demo/ExampleBehaviours.h"
#include "demo/ExampleUi.h"
#include "demo/KitDemoDirector.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::demo {

// The demo library is linked like any other, so only what a host refers to ends up in the
// program: naming each class here brings its file, and the registration next to it, along.
void registerClasses() {
  using platform::Registry;
  for (platform::ClassInfo* cls :
       {&ExampleSpinner::staticClass(), &ExampleCounter::staticClass(), &ExampleSwitch::staticClass(),
        &ExampleDashboard::staticClass(), &ExampleSteeringWheel::staticClass(), &ExampleAdsDemo::staticClass(),
        &ExampleCameraTarget::staticClass(), &KitDemoDirector::staticClass()})
    Registry::add(*cls);
}

}  // namespace shift::demo

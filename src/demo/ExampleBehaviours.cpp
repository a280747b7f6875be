/*
 * Three scene behaviours and the registrations that expose their fields and methods by name. The
 * spinner works per frame, while the counter and switch act only when called.
 */
#include "demo/ExampleBehaviours.h"

#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace shift::demo {

using namespace shift::platform;

SHIFT_REGISTER(ExampleSpinner) {
  r.field<&ExampleSpinner::speed>("speed");
  r.field<&ExampleSpinner::axis>("axis");
}

void ExampleSpinner::Update() {
  // The new turn multiplies from the left, so axis is read in the parent's space. At speed 90, a
  // 0.1 s frame adds 9 degrees.
  transform().setLocalRotation(math::angleAxis(speed * Time::deltaTime(), axis) * transform().localRotation());
}

SHIFT_REGISTER(ExampleCounter) {
  r.field<&ExampleCounter::step>("step");
  r.field<&ExampleCounter::count>("count", Access::ReadOnly);
  r.method<&ExampleCounter::Increment>("Increment");
  r.method<&ExampleCounter::Add>("Add");
  r.method<&ExampleCounter::Reset>("Reset");
}

SHIFT_REGISTER(ExampleSwitch) {
  r.field<&ExampleSwitch::light>("light");
  r.field<&ExampleSwitch::counter>("counter");
  r.field<&ExampleSwitch::onPress>("onPress");
  r.field<&ExampleSwitch::spawn>("spawn");
  r.enumField<&ExampleSwitch::mode>("mode", {"Toggle", "Hold"});
  r.field<&ExampleSwitch::colour>("colour");
  r.field<&ExampleSwitch::extras>("extras");
  r.method<&ExampleSwitch::Press>("Press");
}

void ExampleSwitch::Press() {
  // Runs first, so if the binding throws, neither the light nor the spawn is touched.
  onPress.invoke();
  if (SceneObject* l = light.getOrNull()) l->setActive(!l->activeSelf());
  if (spawn) object().scene().instantiate(spawn, transform().position(), transform().rotation());
}

}  // namespace shift::demo

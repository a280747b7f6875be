#pragma once
// Calling the method bindings of a control (button clicks, slider changes...).
#include "platform/core/List.h"
#include "platform/reflect/Binding.h"

namespace shift::platform {

class Component;

// Calls every binding in order, each under the frame loop's error guard, logged as
// "Class.<what> on Path: cause" for owner; one failing binding does not stop the rest.
// A binding without its own argument whose method takes the type of `value` receives value
// (a slider passes its float, a toggle its bool); otherwise the binding is called as written.
void invokeBindings(Component& owner, const char* what, const List<MethodBinding>& bindings, const Arg& value = {});

}  // namespace shift::platform

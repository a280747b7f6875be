#pragma once
// A method bound by name on another object, as UI buttons and event triggers hold them.
#include <string>

#include "platform/scene/Handle.h"
#include "platform/typeinfo/Value.h"

namespace shift::platform {

class SceneObject;
class Component;

struct MethodBinding {
  Ref<SceneObject> target;
  std::string method;
  Arg arg;

  // The first component of the target that has the method, or nullptr.
  Component* receiver() const;
  // Calls the method on the first component of target that has it.
  // Throws MissingReference (no target) or UnknownName (no component has the method, or its
  // argument type differs).
  void invoke() const;
};

}  // namespace shift::platform

/*
 * Runs the method bindings of a control one after another, each inside the scene's guard so that
 * an error in one is reported against the owner. A binding without an argument of its own may be
 * given the control's value instead.
 */
#include "platform/ui/Bindings.h"

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/typeinfo/ClassInfo.h"
#include "platform/ui/PointerEvents.h"

namespace shift::platform {

const char* pointerEventName(PointerEventType type) {
  switch (type) {
    case PointerEventType::PointerDown: return "PointerDown";
    case PointerEventType::PointerUp: return "PointerUp";
    case PointerEventType::PointerClick: return "PointerClick";
    case PointerEventType::BeginDrag: return "BeginDrag";
    case PointerEventType::Drag: return "Drag";
    case PointerEventType::EndDrag: return "EndDrag";
  }
  return "?";
}

namespace {

void invokeOne(const MethodBinding& b, const Arg& value) {
  if (std::holds_alternative<std::monostate>(b.arg) && !std::holds_alternative<std::monostate>(value)) {
    SceneObject& o = b.target.get();
    ArgType type = argTypeOf(value);
    for (auto& c : o.components()) {
      // A component whose method has the right name but another argument type is passed over, and
      // the search goes on. The first match gets the value: a float goes only to a method declared
      // with Float. With no match the binding runs as written.
      const MethodInfo* m = c->classInfo().findMethod(b.method);
      if (m && m->arg == type) {
        m->invoke(*c, value);
        return;
      }
    }
  }
  b.invoke();
}

}  // namespace

void invokeBindings(Component& owner, const char* what, const List<MethodBinding>& bindings, const Arg& value) {
  // Index loop: a bound method may change the list it was called from.
  for (size_t i = 0; i < bindings.size(); ++i) {
    const MethodBinding& b = bindings.at(static_cast<long>(i));
    Scene::guarded(owner, what, [&] { invokeOne(b, value); });
  }
}

}  // namespace shift::platform

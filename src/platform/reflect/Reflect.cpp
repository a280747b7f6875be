/*
 * Holds the non-template part of value conversion and calls bound methods by name. A binding keeps
 * only target, method name and argument, so its receiver is searched for again at each call and
 * follows changes to the target's components.
 */
#include "platform/reflect/Reflect.h"

#include <fmt/format.h>

#include "platform/reflect/ValueText.h"

namespace shift::platform {

namespace reflect_detail {

void badValue(const char* expected, const Value& got) {
  throw GameError(fmt::format("expected {}, got {}", expected, valueToString(got)));
}

Component* findComponentOfClass(const ObjectLink& link, const ClassInfo& cls) {
  // A component named by the link wins if its class fits; otherwise the link's object is searched.
  if (link.component && link.component->classInfo().isA(cls)) return link.component;
  if (link.object) return link.object->getComponent(cls);
  return nullptr;
}

BindingValue bindingToValue(const MethodBinding& b) {
  return BindingValue{ObjectLink{b.target.getOrNull(), nullptr}, b.method, b.arg};
}

void bindingFromValue(MethodBinding& b, const Value& v) {
  if (v.is<std::monostate>()) {
    b = MethodBinding{};
    return;
  }
  if (!v.is<BindingValue>()) badValue("method binding", v);
  const BindingValue& bv = v.as<BindingValue>();
  // Only the object is kept, so a link holding just a component leaves the target empty.
  b.target = bv.target.object;
  b.method = bv.method;
  b.arg = bv.arg;
}

}  // namespace reflect_detail

Component* MethodBinding::receiver() const {
  SceneObject* o = target.getOrNull();
  if (!o) return nullptr;
  for (auto& c : o->components()) {
    const MethodInfo* m = c->classInfo().findMethod(method);
    // Argument types must match exactly: a method taking float is passed over when the binding
    // holds an int.
    if (m && m->arg == argTypeOf(arg)) return c.get();
  }
  return nullptr;
}

void MethodBinding::invoke() const {
  SceneObject& o = target.get();
  Component* c = receiver();
  if (!c)
    throw UnknownName(fmt::format("no component of {} has a method {} taking {}", o.path(), method,
                                  argTypeName(argTypeOf(arg))));
  c->classInfo().findMethod(method)->invoke(*c, arg);
}

}  // namespace shift::platform

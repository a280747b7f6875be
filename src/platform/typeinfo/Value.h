#pragma once
// Values that cross the registry: method arguments (Arg) and field values (Value). References
// to objects, components and templates are held as plain pointers of classes declared only, so
// this sits below the scene; reflect/ValueText.h writes them as text.
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace shift::platform {

class SceneObject;
class Component;
class Template;

// The two values the advertising callbacks receive.
struct BoolString {
  bool flag = false;
  std::string text;
  bool operator==(const BoolString&) const = default;
};

// Argument of a method called by name: none, int, float, bool, string, or bool+string.
using Arg = std::variant<std::monostate, int, float, bool, std::string, BoolString>;

// The argument kinds a method by name can take.
enum class ArgType { None, Int, Float, Bool, String, BoolString };

// Name of an ArgType for messages ("none", "int", ...).
const char* argTypeName(ArgType t);
// The ArgType an Arg holds.
ArgType argTypeOf(const Arg& a);
// Arg as text for log lines ("", "3", "0.5", "true", "\"x\"").
std::string argToString(const Arg& a);

// A reference as a field value: to an object, or to one component of it.
struct ObjectLink {
  SceneObject* object = nullptr;
  Component* component = nullptr;
  bool operator==(const ObjectLink&) const = default;
};

// A reference to an object template as a field value.
struct TemplateLink {
  const Template* tmpl = nullptr;
  bool operator==(const TemplateLink&) const = default;
};

// A method binding as a field value: target object, method name, argument.
struct BindingValue {
  ObjectLink target;
  std::string method;
  Arg arg;
  bool operator==(const BindingValue&) const = default;
};

struct Value;
using ValueList = std::vector<Value>;

// A field value read or written through the registry.
struct Value {
  std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Vec4, Quat, Color,
               ObjectLink, TemplateLink, BindingValue, ValueList>
      v;
  Value() = default;
  template <typename T>
  Value(T x) : v(std::move(x)) {}  // NOLINT: values convert from their contents
  Value(double x) : v(static_cast<float>(x)) {}  // NOLINT
  Value(const char* s) : v(std::string(s)) {}  // NOLINT
  bool operator==(const Value& o) const { return v == o.v; }
  template <typename T>
  bool is() const { return std::holds_alternative<T>(v); }
  template <typename T>
  const T& as() const { return std::get<T>(v); }
};

}  // namespace shift::platform

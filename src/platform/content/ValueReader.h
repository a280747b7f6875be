#pragma once
// Reading one field value of the scene data: the JSON of a field turned into a Value of the
// field's type. The checker and the builder read through the same reader, so that what passes
// the check is exactly what gets built; only what the ids and names stand for differs (Resolver).
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/ContentFaults.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {
class Template;
}  // namespace shift::platform

namespace shift::platform::content {

// The id of an object ("id", "ref", "target"): an int, or nothing for any other value.
std::optional<long long> readId(const nlohmann::json& j);

// The method a by-name call of (method, arg) reaches on an object with these classes, the way
// MethodBinding::receiver picks it; a whole-number argument also reaches a float method.
enum class MethodMatch { Found, FoundAsFloat, WrongArgument, Missing };
// Which method of `classes` takes (method, arg); on a wrong argument `mismatch` (when given)
// says which method takes what.
MethodMatch matchMethod(const std::vector<const ClassInfo*>& classes, const std::string& method, ArgType arg,
                        std::string* mismatch);

// What ids and template names stand for: nothing yet while checking, real objects while building.
class Resolver {
 public:
  virtual ~Resolver() = default;
  // The object with that id of the file (ptr: where the reference stands, for faults).
  virtual ObjectLink object(long long id, const std::string& ptr) = 0;
  // The component of class cls on the object with that id.
  virtual ObjectLink component(long long id, const ClassInfo& cls, const std::string& ptr) = 0;
  // The template of that name.
  virtual const Template* templ(const std::string& name, const std::string& ptr) = 0;
  // The target of a binding of `method`; may turn a whole-number arg into the float it reaches.
  virtual ObjectLink bindingTarget(long long id, const std::string& method, Arg& arg,
                                   const std::string& ptr) = 0;
};

// Turns the JSON of one field value into a Value of the field's type.
class ValueReader {
 public:
  // Faults go to f; ids and names are resolved by r (both must outlive this).
  ValueReader(Faults& f, Resolver& r) : f_(f), r_(r) {}

  // Reads j as a value of kind `kind` (t gives the class, enum names and list element);
  // returns false with the faults added when it is not one.
  bool read(const nlohmann::json& j, const FieldType& t, FieldKind kind, const std::string& ptr, Value& out);
  // The optional "arg" of a binding or a delayed call; returns false with the fault added.
  bool readArg(const nlohmann::json& owner, const std::string& ptr, Arg& arg);

 private:
  // False with a fault at each number beyond a float's range (it would turn into infinity).
  bool withinFloat(const nlohmann::json& j, const std::string& ptr);
  bool readInt(const nlohmann::json& j, const std::string& ptr, Value& out);
  static bool numbers(const nlohmann::json& j, size_t n, float* out);
  bool readRotation(const nlohmann::json& j, const std::string& ptr, Value& out);
  bool readColor(const nlohmann::json& j, const std::string& ptr, Value& out);
  std::optional<long long> refId(const nlohmann::json& j, const std::string& ptr, std::string_view expected,
                                 std::initializer_list<const char*> keys);
  bool readComponent(const nlohmann::json& j, const FieldType& t, const std::string& ptr, Value& out);
  bool readEnum(const nlohmann::json& j, const FieldType& t, const std::string& ptr, Value& out);
  bool readBinding(const nlohmann::json& j, const std::string& ptr, Value& out);

  Faults& f_;
  Resolver& r_;
};

}  // namespace shift::platform::content

/*
 * Turns the JSON of a field into a Value by switching on the field's kind, with helpers for the
 * kinds that accept several shapes. A failed read returns false and reports its fault to f_ under
 * the JSON position ptr, which grows by a key or index on the way down. Ids and template names are
 * only checked for form here; r_ decides what they stand for. For object, component, template and
 * binding fields null is a legal value and gives an empty Value. Lists call read again for each
 * element.
 */
#include "platform/content/ValueReader.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/content/ContentSource.h"
#include "platform/core/Math.h"

namespace shift::platform::content {

using nlohmann::json;

// A number written with a fraction, such as 3.0, is stored by the parser as a float and gives
// nothing, even though it is whole.
std::optional<long long> readId(const json& j) {
  if (!j.is_number_integer()) return std::nullopt;
  return j.get<long long>();
}

// Searches the classes in order, and an exact argument match ends the search at once, even after
// earlier mismatches. An int argument meeting a float method is only remembered: if a later class
// takes an int, the result is Found, otherwise FoundAsFloat. mismatch describes the first method
// that did not fit, and may be filled even when the result is a match, so use it only after
// WrongArgument.
MethodMatch matchMethod(const std::vector<const ClassInfo*>& classes, const std::string& method, ArgType arg,
                        std::string* mismatch) {
  bool seen = false;
  bool asFloat = false;
  for (const ClassInfo* c : classes) {
    const MethodInfo* m = c->findMethod(method);
    if (!m) continue;
    if (m->arg == arg) return MethodMatch::Found;
    if (arg == ArgType::Int && m->arg == ArgType::Float) asFloat = true;
    if (!seen && mismatch)
      *mismatch = fmt::format("{}.{} takes {}, not {}", c->name(), method, argTypeName(m->arg), argTypeName(arg));
    seen = true;
  }
  if (asFloat) return MethodMatch::FoundAsFloat;
  return seen ? MethodMatch::WrongArgument : MethodMatch::Missing;
}

bool ValueReader::read(const json& j, const FieldType& t, FieldKind kind, const std::string& ptr, Value& out) {
  const bool floats = kind == FieldKind::Float || kind == FieldKind::Vector2 || kind == FieldKind::Vector3 ||
                      kind == FieldKind::Vector4 || kind == FieldKind::Quaternion || kind == FieldKind::Color;
  // Runs before the conversions below. Values of the wrong shape, such as a string or null, pass
  // here and get their fault from the case for their kind.
  if (floats && !withinFloat(j, ptr)) return false;
  switch (kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) return f_.wrongType(ptr, "bool", j);
      out = Value(j.get<bool>());
      return true;
    case FieldKind::Int: return readInt(j, ptr, out);
    case FieldKind::Float:
      if (!j.is_number()) return f_.wrongType(ptr, "float", j);
      out = Value(j.get<float>());
      return true;
    case FieldKind::String:
      if (!j.is_string()) return f_.wrongType(ptr, "string", j);
      out = Value(j.get<std::string>());
      return true;
    case FieldKind::Vector2: {
      float v[2];
      if (!numbers(j, 2, v)) return f_.wrongType(ptr, "vector2 [x, y]", j);
      out = Value(Vec2{v[0], v[1]});
      return true;
    }
    case FieldKind::Vector3: {
      float v[3];
      if (!numbers(j, 3, v)) return f_.wrongType(ptr, "vector3 [x, y, z]", j);
      out = Value(Vec3{v[0], v[1], v[2]});
      return true;
    }
    case FieldKind::Vector4: {
      float v[4];
      if (!numbers(j, 4, v)) return f_.wrongType(ptr, "vector4 [x, y, z, w]", j);
      out = Value(Vec4{v[0], v[1], v[2], v[3]});
      return true;
    }
    case FieldKind::Quaternion: return readRotation(j, ptr, out);
    case FieldKind::Color: return readColor(j, ptr, out);
    case FieldKind::Object: {
      auto id = refId(j, ptr, "object reference {\"ref\": id} or null", {"ref"});
      // refId gives nothing both for null and for a fault; only null counts as success, with an
      // empty Value.
      if (!id) return j.is_null() ? (out = Value(), true) : false;
      out = Value(r_.object(*id, ptr));
      return true;
    }
    case FieldKind::Component: return readComponent(j, t, ptr, out);
    case FieldKind::Template: {
      if (j.is_null()) return out = Value(), true;
      if (!j.is_object() || !j.contains("template") || !j["template"].is_string())
        return f_.wrongType(ptr, "template reference {\"template\": name} or null", j);
      onlyKeys(j, {"template"}, ptr, f_);
      out = Value(TemplateLink{r_.templ(j["template"].get<std::string>(), at(ptr, "template"))});
      return true;
    }
    case FieldKind::Enum: return readEnum(j, t, ptr, out);
    case FieldKind::Binding: return readBinding(j, ptr, out);
    case FieldKind::List: {
      if (!j.is_array()) return f_.wrongType(ptr, fieldTypeName(t), j);
      // Checked before the loop, so an oversized list costs one fault and none of its elements are
      // read.
      if (j.size() > ContentLimits::kListElements) {
        f_.add(ptr, fmt::format("a list of {} elements; a list may hold at most {}", j.size(),
                                ContentLimits::kListElements));
        return false;
      }
      ValueList list;
      bool ok = true;
      for (size_t i = 0; i < j.size(); ++i) {
        Value v;
        // read stands left of &&, so elements after a bad one are still read and their faults
        // reported in the same pass.
        ok = read(j[i], t, t.element, at(ptr, i), v) && ok;
        list.push_back(std::move(v));
      }
      // out receives the list even when an element failed, with whatever Value that element was
      // left with; callers must go by the result.
      out = Value(std::move(list));
      return ok;
    }
  }
  return false;
}

bool ValueReader::readInt(const json& j, const std::string& ptr, Value& out) {
  if (!j.is_number_integer()) return f_.wrongType(ptr, "int", j);
  // Large unsigned values must be caught before the signed conversion: 18446744073709551615 would
  // become -1 as a long long and pass the range check below.
  if (j.is_number_unsigned() && j.get<unsigned long long>() > std::numeric_limits<int>::max()) {
    f_.add(ptr, fmt::format("{} is out of range for an int", j.dump()));
    return false;
  }
  long long v = j.get<long long>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    f_.add(ptr, fmt::format("{} is out of range for an int", v));
    return false;
  }
  out = Value(static_cast<int>(v));
  return true;
}

// Integers need no check, as even the largest 64-bit one, about 1.8e19, is far below the float
// limit of about 3.4e38. In an array each number out of range gets its own fault. Arrays of more
// than four elements are skipped, since no numeric kind accepts them and the shape check refuses
// them later.
bool ValueReader::withinFloat(const json& j, const std::string& ptr) {
  const auto fits = [](const json& n) {
    return !n.is_number_float() || std::abs(n.get<double>()) <= std::numeric_limits<float>::max();
  };
  const auto fault = [this](const json& n, const std::string& p) {
    f_.add(p, fmt::format("{} is out of range for a float", n.dump()));
    return false;
  };
  if (j.is_number()) return fits(j) || fault(j, ptr);
  bool ok = true;
  if (j.is_array() && j.size() <= 4)
    for (size_t i = 0; i < j.size(); ++i)
      if (!fits(j[i])) ok = fault(j[i], at(ptr, i));
  return ok;
}

// Adds no fault, so callers can try one length and then another. A wrong length leaves out
// untouched, but a non-number part way leaves the earlier elements written.
bool ValueReader::numbers(const json& j, size_t n, float* out) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

bool ValueReader::readRotation(const json& j, const std::string& ptr, Value& out) {
  float v[4];
  if (numbers(j, 3, v)) {
    out = Value(math::euler(Vec3{v[0], v[1], v[2]}));
    return true;
  }
  if (numbers(j, 4, v)) {
    // The file puts w last while the constructor takes it first: [0, 0, 0, 1] becomes Quat(1, 0,
    // 0, 0), no rotation.
    Quat q(v[3], v[0], v[1], v[2]);
    // A length near zero cannot be normalized. Any other length is accepted and scaled to one, so
    // [0, 0, 0, 2] also means no rotation.
    if (glm::length(q) < 1e-6f) {
      f_.add(ptr, "a rotation quaternion cannot be zero");
      return false;
    }
    out = Value(glm::normalize(q));
    return true;
  }
  return f_.wrongType(ptr, "rotation: Euler degrees [x, y, z] or quaternion [x, y, z, w]", j);
}

bool ValueReader::readColor(const json& j, const std::string& ptr, Value& out) {
  // Alpha starts at 1 and keeps that value when only three components or six hex digits are given.
  // The failed try for four numbers does not disturb it, because a three-element array is refused
  // before anything is written.
  float v[4] = {0, 0, 0, 1};
  if (numbers(j, 4, v) || numbers(j, 3, v)) {
    out = Value(Color{v[0], v[1], v[2], v[3]});
    return true;
  }
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
               s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) {
      f_.add(ptr, fmt::format("colour \"{}\" is not \"#rrggbb\" or \"#rrggbbaa\"", s));
      return false;
    }
    // Takes two digits per channel after the '#'. "#ff8000" has size 7, so i runs from 0 to 2 and
    // gives 1, 128/255 (about 0.5) and 0; nine characters add a fourth round for alpha.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
      v[i] = static_cast<float>(std::strtol(s.substr(1 + i * 2, 2).c_str(), nullptr, 16)) / 255.0f;
    out = Value(Color{v[0], v[1], v[2], v[3]});
    return true;
  }
  return f_.wrongType(ptr, "colour [r, g, b, a] or \"#rrggbb[aa]\"", j);
}

// The id of {"ref": id} (other keys as allowed); nothing for null or a fault.
std::optional<long long> ValueReader::refId(const json& j, const std::string& ptr, std::string_view expected,
                                            std::initializer_list<const char*> keys) {
  if (j.is_null()) return std::nullopt;
  if (!j.is_object() || !j.contains("ref")) {
    f_.wrongType(ptr, expected, j);
    return std::nullopt;
  }
  onlyKeys(j, keys, ptr, f_);
  auto id = readId(j["ref"]);
  if (!id) f_.wrongType(at(ptr, "ref"), "object id (int)", j["ref"]);
  return id;
}

// The field's class is the default, and an optional "component" key may narrow it to a class that
// isA accepts as one of that kind. The resolver then gets the narrower class. A null reference
// succeeds before the registration check, so it is accepted even when the field's class is not
// registered.
bool ValueReader::readComponent(const json& j, const FieldType& t, const std::string& ptr, Value& out) {
  const ClassInfo* cls = Registry::find(t.className);
  auto id = refId(j, ptr, fmt::format("reference to {} {{\"ref\": id}} or null", t.className),
                  {"ref", "component"});
  if (!id) return j.is_null() ? (out = Value(), true) : false;
  if (!cls) {
    f_.add(ptr, fmt::format("class {} is not registered", t.className));
    return false;
  }
  if (j.contains("component")) {
    const json& named = j["component"];
    if (!named.is_string()) return f_.wrongType(at(ptr, "component"), "class name", named);
    const ClassInfo* n = Registry::find(named.get<std::string>());
    if (!n) {
      f_.add(at(ptr, "component"), fmt::format("unknown class \"{}\"", named.get<std::string>()));
      return false;
    }
    if (!n->isA(*cls)) {
      f_.add(at(ptr, "component"), fmt::format("{} is not a {}", n->name(), cls->name()));
      return false;
    }
    cls = n;
  }
  out = Value(r_.component(*id, *cls, ptr));
  return true;
}

// The stored int is the position in enumNames: with names Off and On, "On" gives 1, so reordering
// the names changes what is stored. Without names the field takes a plain int.
bool ValueReader::readEnum(const json& j, const FieldType& t, const std::string& ptr, Value& out) {
  if (t.enumNames.empty()) return readInt(j, ptr, out);
  if (!j.is_string())
    return f_.wrongType(ptr, fmt::format("enum name (one of {})", join(t.enumNames)), j);
  const std::string s = j.get<std::string>();
  for (size_t i = 0; i < t.enumNames.size(); ++i)
    if (t.enumNames[i] == s) {
      out = Value(static_cast<int>(i));
      return true;
    }
  f_.add(ptr, fmt::format("unknown enum name \"{}\" (allowed: {})", s, join(t.enumNames)));
  return false;
}

bool ValueReader::readBinding(const json& j, const std::string& ptr, Value& out) {
  if (j.is_null()) return out = Value(), true;
  if (!j.is_object() || !j.contains("target") || !j.contains("method"))
    return f_.wrongType(ptr, "method binding {\"target\": id, \"method\": name, \"arg\": value} or null", j);
  onlyKeys(j, {"target", "method", "arg"}, ptr, f_);
  auto id = readId(j["target"]);
  if (!id) return f_.wrongType(at(ptr, "target"), "object id (int)", j["target"]);
  if (!j["method"].is_string()) return f_.wrongType(at(ptr, "method"), "method name", j["method"]);
  Arg arg;
  if (!readArg(j, ptr, arg)) return false;
  BindingValue b;
  b.method = j["method"].get<std::string>();
  // The resolver may change arg through its reference, for example from int to float, so arg is
  // moved into b only after this call.
  b.target = r_.bindingTarget(*id, b.method, arg, ptr);
  b.arg = std::move(arg);
  out = Value(std::move(b));
  return true;
}

// A missing "arg" succeeds and leaves arg as the caller passed it, while an explicit null is a
// fault. Integers are tested before numbers in general, because is_number also holds for them: 2
// stays an int and 2.0 becomes a float.
bool ValueReader::readArg(const json& owner, const std::string& ptr, Arg& arg) {
  if (!owner.contains("arg")) return true;
  const json& a = owner["arg"];
  if (a.is_boolean()) arg = a.get<bool>();
  else if (a.is_number_integer()) {
    Value v;
    if (!readInt(a, at(ptr, "arg"), v)) return false;
    arg = v.as<int>();
  } else if (a.is_number()) {
    if (!withinFloat(a, at(ptr, "arg"))) return false;
    arg = a.get<float>();
  }
  else if (a.is_string()) arg = a.get<std::string>();
  else return f_.wrongType(at(ptr, "arg"), "int, float, bool or string", a);
  return true;
}

}  // namespace shift::platform::content

#include "platform/content/ContentSource.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "platform/reflect/ClassInfo.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

using nlohmann::json;

namespace {

// --- json pointers and messages -----------------------------------------------------------

std::string escapeToken(std::string_view key) {
  std::string out;
  for (char ch : key) {
    if (ch == '~') out += "~0";
    else if (ch == '/') out += "~1";
    else out += ch;
  }
  return out;
}
std::string at(const std::string& ptr, std::string_view key) { return ptr + "/" + escapeToken(key); }
std::string at(const std::string& ptr, size_t index) { return ptr + "/" + std::to_string(index); }

std::string typeOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "int";
    case json::value_t::number_float: return "float";
    case json::value_t::string: return "string";
    case json::value_t::array: return "list";
    case json::value_t::object: return "object";
    default: return "binary data";
  }
}

std::string join(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
  return out;
}

// Faults of one file, each "file: pointer: message".
class Faults {
 public:
  Faults(std::string file, std::vector<std::string>& out) : file_(std::move(file)), out_(out) {}
  void add(const std::string& ptr, const std::string& message) {
    out_.push_back(fmt::format("{}: {}: {}", file_, ptr, message));
    ++count_;
  }
  bool wrongType(const std::string& ptr, std::string_view expected, const json& got) {
    add(ptr, fmt::format("wrong type: expected {}, got {}", expected, typeOf(got)));
    return false;
  }
  const std::string& file() const { return file_; }
  int count() const { return count_; }

 private:
  std::string file_;
  std::vector<std::string>& out_;
  int count_ = 0;
};

// Reports every key of object o that is not one of `keys`.
void onlyKeys(const json& o, std::initializer_list<const char*> keys, const std::string& ptr, Faults& f) {
  for (auto it = o.begin(); it != o.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (known) continue;
    std::vector<std::string> allowed(keys.begin(), keys.end());
    f.add(at(ptr, it.key()), fmt::format("unknown key \"{}\" (allowed: {})", it.key(), join(allowed)));
  }
}

// The whole file parsed, or nothing with the fault reported at the empty pointer.
std::optional<json> readJson(const std::string& path, std::vector<std::string>& errors) {
  Faults f(path, errors);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    f.add("", "no such file");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in || std::filesystem::is_directory(path, ec)) {
    f.add("", "the file cannot be read");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  if (s.find_first_not_of(" \t\r\n") == std::string::npos) {
    f.add("", "the file is empty");
    return std::nullopt;
  }
  try {
    return json::parse(s);
  } catch (const json::parse_error& e) {
    // The library's text carries line and column; only its "[json.exception...] " tag goes.
    std::string what = e.what();
    if (auto close = what.find("] "); what.rfind('[', 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    f.add("", "malformed JSON: " + what);
  }
  return std::nullopt;
}

std::optional<long long> readId(const json& j) {
  if (!j.is_number_integer()) return std::nullopt;
  return j.get<long long>();
}

// The method a by-name call of (method, arg) reaches on an object with these classes, the way
// MethodBinding::receiver picks it; a whole-number argument also reaches a float method.
enum class MethodMatch { Found, FoundAsFloat, WrongArgument, Missing };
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

// --- field values ---------------------------------------------------------------------------

// What ids and template names stand for: nothing yet while checking, real objects while building.
class Resolver {
 public:
  virtual ~Resolver() = default;
  virtual ObjectLink object(long long id, const std::string& ptr) = 0;
  virtual ObjectLink component(long long id, const ClassInfo& cls, const std::string& ptr) = 0;
  virtual const Template* templ(const std::string& name, const std::string& ptr) = 0;
  virtual ObjectLink bindingTarget(long long id, const std::string& method, Arg& arg,
                                   const std::string& ptr) = 0;
};

// Turns the JSON of one field value into a Value of the field's type; one reading for both the
// check and the build, so that what passes the check is exactly what gets built.
class ValueReader {
 public:
  ValueReader(Faults& f, Resolver& r) : f_(f), r_(r) {}

  bool read(const json& j, const FieldType& t, FieldKind kind, const std::string& ptr, Value& out) {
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
        ValueList list;
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
          Value v;
          ok = read(j[i], t, t.element, at(ptr, i), v) && ok;
          list.push_back(std::move(v));
        }
        out = Value(std::move(list));
        return ok;
      }
    }
    return false;
  }

 private:
  bool readInt(const json& j, const std::string& ptr, Value& out) {
    if (!j.is_number_integer()) return f_.wrongType(ptr, "int", j);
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

  static bool numbers(const json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (!j[i].is_number()) return false;
      out[i] = j[i].get<float>();
    }
    return true;
  }

  bool readRotation(const json& j, const std::string& ptr, Value& out) {
    float v[4];
    if (numbers(j, 3, v)) {
      out = Value(math::euler(Vec3{v[0], v[1], v[2]}));
      return true;
    }
    if (numbers(j, 4, v)) {
      Quat q(v[3], v[0], v[1], v[2]);
      if (glm::length(q) < 1e-6f) {
        f_.add(ptr, "a rotation quaternion cannot be zero");
        return false;
      }
      out = Value(glm::normalize(q));
      return true;
    }
    return f_.wrongType(ptr, "rotation: Euler degrees [x, y, z] or quaternion [x, y, z, w]", j);
  }

  bool readColor(const json& j, const std::string& ptr, Value& out) {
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
      for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
        v[i] = static_cast<float>(std::strtol(s.substr(1 + i * 2, 2).c_str(), nullptr, 16)) / 255.0f;
      out = Value(Color{v[0], v[1], v[2], v[3]});
      return true;
    }
    return f_.wrongType(ptr, "colour [r, g, b, a] or \"#rrggbb[aa]\"", j);
  }

  // The id of {"ref": id} (other keys as allowed); nothing for null or a fault.
  std::optional<long long> refId(const json& j, const std::string& ptr, std::string_view expected,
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

  bool readComponent(const json& j, const FieldType& t, const std::string& ptr, Value& out) {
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

  bool readEnum(const json& j, const FieldType& t, const std::string& ptr, Value& out) {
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

  bool readBinding(const json& j, const std::string& ptr, Value& out) {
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
    b.target = r_.bindingTarget(*id, b.method, arg, ptr);
    b.arg = std::move(arg);
    out = Value(std::move(b));
    return true;
  }

 public:
  // The optional "arg" of a binding or a delayed call.
  bool readArg(const json& owner, const std::string& ptr, Arg& arg) {
    if (!owner.contains("arg")) return true;
    const json& a = owner["arg"];
    if (a.is_boolean()) arg = a.get<bool>();
    else if (a.is_number_integer()) {
      Value v;
      if (!readInt(a, at(ptr, "arg"), v)) return false;
      arg = v.as<int>();
    } else if (a.is_number()) arg = a.get<float>();
    else if (a.is_string()) arg = a.get<std::string>();
    else return f_.wrongType(at(ptr, "arg"), "int, float, bool or string", a);
    return true;
  }

 private:
  Faults& f_;
  Resolver& r_;
};

// --- checking -------------------------------------------------------------------------------

class TemplateSet;

struct TemplateEntry {
  enum class State { Checking, Good, Bad, Missing };
  std::string name;
  std::string path;
  json doc;
  State state = State::Checking;
  std::vector<const ClassInfo*> rootClasses;
};

// Checks one file (a scene or a template): structure, classes, fields, values; then, once every
// id of the file is known, the references between its objects.
class FileChecker : public Resolver {
 public:
  FileChecker(const std::string& path, std::vector<std::string>& errors, TemplateSet& templates)
      : f_(path, errors), templates_(templates), values_(f_, *this) {}

  void checkScene(const json& doc) {
    if (!doc.is_object()) {
      f_.wrongType("", "scene {\"objects\": [...]}", doc);
      return;
    }
    onlyKeys(doc, {"objects", "settings"}, "", f_);
    if (!doc.contains("objects")) f_.add("", "missing key \"objects\"");
    else if (!doc["objects"].is_array()) f_.wrongType("/objects", "list of objects", doc["objects"]);
    else
      for (size_t i = 0; i < doc["objects"].size(); ++i) checkObject(doc["objects"][i], at("/objects", i), false);
    if (doc.contains("settings") && !doc["settings"].is_object())
      f_.wrongType("/settings", "object of settings", doc["settings"]);
    resolve();
  }

  void checkTemplate(const json& doc) {
    templateFile_ = true;
    if (!doc.is_object()) {
      f_.wrongType("", "template {\"object\": {...}}", doc);
      return;
    }
    onlyKeys(doc, {"object"}, "", f_);
    if (!doc.contains("object")) f_.add("", "missing key \"object\"");
    else checkObject(doc["object"], "/object", true);
    resolve();
  }

  int faults() const { return f_.count(); }
  // Component classes of the file's first object (a template's root).
  const std::vector<const ClassInfo*>& rootClasses() const { return rootClasses_; }

  ObjectLink object(long long id, const std::string& ptr) override {
    refs_.push_back({Pending::Object, id, ptr, nullptr, {}, ArgType::None});
    return {};
  }
  ObjectLink component(long long id, const ClassInfo& cls, const std::string& ptr) override {
    refs_.push_back({Pending::Component, id, ptr, &cls, {}, ArgType::None});
    return {};
  }
  const Template* templ(const std::string& name, const std::string& ptr) override;
  ObjectLink bindingTarget(long long id, const std::string& method, Arg& arg, const std::string& ptr) override {
    refs_.push_back({Pending::Binding, id, ptr, nullptr, method, argTypeOf(arg)});
    return {};
  }

 private:
  struct Node {
    std::string ptr;
    std::string name;
    std::vector<const ClassInfo*> classes;
    const TemplateEntry* instanceOf = nullptr;  // a placed template: its root's classes count
  };
  struct Pending {
    enum Kind { Object, Component, Binding } kind;
    long long id;
    std::string ptr;
    const ClassInfo* cls;
    std::string method;
    ArgType arg;
  };

  void checkObject(const json& o, const std::string& ptr, bool isTemplateRoot);
  void checkInstance(const json& o, const std::string& ptr, bool isTemplateRoot);
  void checkTransform(const json& o, const std::string& ptr);
  void checkComponent(const json& c, const std::string& ptr, Node& node);
  Node* checkId(const json& o, const std::string& ptr);
  void resolve();

  Faults f_;
  TemplateSet& templates_;
  ValueReader values_;
  bool templateFile_ = false;
  std::unordered_map<long long, Node> nodes_;
  std::vector<Pending> refs_;
  std::vector<const ClassInfo*> rootClasses_;
};

// Every template a scene needs, read and checked once each, in an order where a template comes
// after those it places instances of.
class TemplateSet {
 public:
  TemplateSet(const ContentSource& source, std::vector<std::string>& errors)
      : source_(source), errors_(errors) {}

  TemplateEntry& need(const std::string& name) {
    if (auto it = entries_.find(name); it != entries_.end()) return *it->second;
    auto& e = *entries_.emplace(name, std::make_unique<TemplateEntry>()).first->second;
    e.name = name;
    e.path = source_.templatePath(name);
    std::error_code ec;
    if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
        !std::filesystem::exists(e.path, ec)) {
      e.state = TemplateEntry::State::Missing;
      return e;
    }
    auto doc = readJson(e.path, errors_);
    if (!doc) {
      e.state = TemplateEntry::State::Bad;
      return e;
    }
    e.doc = std::move(*doc);
    FileChecker checker(e.path, errors_, *this);
    checker.checkTemplate(e.doc);
    e.rootClasses = checker.rootClasses();
    e.state = checker.faults() ? TemplateEntry::State::Bad : TemplateEntry::State::Good;
    order.push_back(&e);
    return e;
  }

  std::vector<TemplateEntry*> order;

 private:
  const ContentSource& source_;
  std::vector<std::string>& errors_;
  std::unordered_map<std::string, std::unique_ptr<TemplateEntry>> entries_;
};

const Template* FileChecker::templ(const std::string& name, const std::string& ptr) {
  const TemplateEntry& e = templates_.need(name);
  if (e.state == TemplateEntry::State::Missing)
    f_.add(ptr, fmt::format("unknown template \"{}\" (no file {})", name, e.path));
  return nullptr;
}

FileChecker::Node* FileChecker::checkId(const json& o, const std::string& ptr) {
  if (!o.contains("id")) {
    f_.add(ptr, "missing key \"id\"");
    return nullptr;
  }
  auto id = readId(o["id"]);
  if (!id) {
    f_.wrongType(at(ptr, "id"), "object id (int)", o["id"]);
    return nullptr;
  }
  auto [it, fresh] = nodes_.try_emplace(*id);
  if (!fresh) {
    f_.add(at(ptr, "id"), fmt::format("duplicate id {} (also at {})", *id, it->second.ptr));
    return nullptr;
  }
  it->second.ptr = ptr;
  return &it->second;
}

void FileChecker::checkTransform(const json& o, const std::string& ptr) {
  if (!o.contains("transform")) return;
  const json& t = o["transform"];
  const std::string tp = at(ptr, "transform");
  if (!t.is_object()) {
    f_.wrongType(tp, "transform {\"position\", \"rotation\", \"scale\"}", t);
    return;
  }
  onlyKeys(t, {"position", "rotation", "scale"}, tp, f_);
  Value v;
  FieldType vec3{FieldKind::Vector3, FieldKind::Int, {}, {}};
  if (t.contains("position")) values_.read(t["position"], vec3, FieldKind::Vector3, at(tp, "position"), v);
  if (t.contains("scale")) values_.read(t["scale"], vec3, FieldKind::Vector3, at(tp, "scale"), v);
  if (t.contains("rotation"))
    values_.read(t["rotation"], vec3, FieldKind::Quaternion, at(tp, "rotation"), v);
}

void FileChecker::checkObject(const json& o, const std::string& ptr, bool isTemplateRoot) {
  if (!o.is_object()) {
    f_.wrongType(ptr, "object", o);
    return;
  }
  if (o.contains("template")) {
    checkInstance(o, ptr, isTemplateRoot);
    return;
  }
  onlyKeys(o, {"id", "name", "tag", "layer", "active", "transform", "components", "children"}, ptr, f_);
  Node* node = checkId(o, ptr);
  if (!o.contains("name")) f_.add(ptr, "missing key \"name\"");
  else if (!o["name"].is_string()) f_.wrongType(at(ptr, "name"), "string", o["name"]);
  else if (node) node->name = o["name"].get<std::string>();
  if (o.contains("tag") && !o["tag"].is_string()) f_.wrongType(at(ptr, "tag"), "string", o["tag"]);
  if (o.contains("layer")) {
    const json& l = o["layer"];
    if (!l.is_number_integer()) f_.wrongType(at(ptr, "layer"), "int 0..31", l);
    else if (l.get<long long>() < 0 || l.get<long long>() > 31)
      f_.add(at(ptr, "layer"), fmt::format("layer {} is outside 0..31", l.get<long long>()));
  }
  if (o.contains("active") && !o["active"].is_boolean()) f_.wrongType(at(ptr, "active"), "bool", o["active"]);
  checkTransform(o, ptr);

  Node scratch;  // collects classes even when the id was faulty
  Node& n = node ? *node : scratch;
  if (o.contains("components")) {
    const json& cs = o["components"];
    if (!cs.is_array()) f_.wrongType(at(ptr, "components"), "list of components", cs);
    else
      for (size_t i = 0; i < cs.size(); ++i) checkComponent(cs[i], at(at(ptr, "components"), i), n);
  }
  if (isTemplateRoot) rootClasses_ = n.classes;
  if (o.contains("children")) {
    const json& ch = o["children"];
    if (!ch.is_array()) f_.wrongType(at(ptr, "children"), "list of objects", ch);
    else
      for (size_t i = 0; i < ch.size(); ++i) checkObject(ch[i], at(at(ptr, "children"), i), false);
  }
}

void FileChecker::checkInstance(const json& o, const std::string& ptr, bool isTemplateRoot) {
  onlyKeys(o, {"template", "id", "name", "active", "transform"}, ptr, f_);
  Node* node = checkId(o, ptr);
  if (isTemplateRoot) f_.add(at(ptr, "template"), "a template's root cannot itself be a template instance");
  if (o.contains("name") && !o["name"].is_string()) f_.wrongType(at(ptr, "name"), "string", o["name"]);
  if (o.contains("active") && !o["active"].is_boolean()) f_.wrongType(at(ptr, "active"), "bool", o["active"]);
  checkTransform(o, ptr);
  const json& t = o["template"];
  if (!t.is_string()) {
    f_.wrongType(at(ptr, "template"), "template name", t);
    return;
  }
  const std::string name = t.get<std::string>();
  const TemplateEntry& e = templates_.need(name);
  if (e.state == TemplateEntry::State::Missing)
    f_.add(at(ptr, "template"), fmt::format("unknown template \"{}\" (no file {})", name, e.path));
  else if (e.state == TemplateEntry::State::Checking)
    f_.add(at(ptr, "template"), fmt::format("template \"{}\" cannot contain an instance of itself", name));
  if (node) {
    node->instanceOf = &e;
    node->name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : name;
  }
}

void FileChecker::checkComponent(const json& c, const std::string& ptr, Node& node) {
  if (!c.is_object()) {
    f_.wrongType(ptr, "component {\"type\": class, \"fields\": {...}}", c);
    return;
  }
  if (templateFile_) onlyKeys(c, {"type", "enabled", "fields"}, ptr, f_);
  else onlyKeys(c, {"type", "enabled", "fields", "invoke"}, ptr, f_);
  if (c.contains("enabled") && !c["enabled"].is_boolean()) f_.wrongType(at(ptr, "enabled"), "bool", c["enabled"]);
  if (!c.contains("type")) {
    f_.add(ptr, "missing key \"type\"");
    return;
  }
  if (!c["type"].is_string()) {
    f_.wrongType(at(ptr, "type"), "class name", c["type"]);
    return;
  }
  const std::string type = c["type"].get<std::string>();
  const ClassInfo* cls = Registry::find(type);
  if (!cls) {
    f_.add(at(ptr, "type"), fmt::format("unknown class \"{}\"", type));
    return;
  }
  if (!cls->canCreate()) {
    f_.add(at(ptr, "type"), fmt::format("class {} cannot be created by the scene data", type));
    return;
  }
  node.classes.push_back(cls);
  if (c.contains("fields")) {
    const json& fs = c["fields"];
    const std::string fp = at(ptr, "fields");
    if (!fs.is_object()) f_.wrongType(fp, "object of fields", fs);
    else
      for (auto it = fs.begin(); it != fs.end(); ++it) {
        const std::string vp = at(fp, it.key());
        const FieldInfo* field = cls->findField(it.key());
        if (!field) f_.add(vp, fmt::format("unknown field \"{}\" of class {}", it.key(), type));
        else if (!field->editable)
          f_.add(vp, fmt::format("field \"{}\" of class {} is read-only to scene data", it.key(), type));
        else {
          Value v;
          values_.read(it.value(), field->type, field->type.kind, vp, v);
        }
      }
  }
  if (c.contains("invoke")) {
    const json& calls = c["invoke"];
    const std::string ip = at(ptr, "invoke");
    if (!calls.is_array()) {
      f_.wrongType(ip, "list of delayed calls", calls);
      return;
    }
    for (size_t i = 0; i < calls.size(); ++i) {
      const json& call = calls[i];
      const std::string cp = at(ip, i);
      if (!call.is_object() || !call.contains("method") || !call["method"].is_string()) {
        f_.wrongType(cp, "delayed call {\"method\": name, \"delay\": seconds, \"arg\": value}", call);
        continue;
      }
      onlyKeys(call, {"method", "delay", "arg"}, cp, f_);
      if (call.contains("delay") && !call["delay"].is_number())
        f_.wrongType(at(cp, "delay"), "seconds (float)", call["delay"]);
      Arg arg;
      if (!values_.readArg(call, cp, arg)) continue;
      const std::string method = call["method"].get<std::string>();
      std::string mismatch;
      MethodMatch m = matchMethod({cls}, method, argTypeOf(arg), &mismatch);
      if (m == MethodMatch::Missing)
        f_.add(at(cp, "method"), fmt::format("unknown method \"{}\" of class {}", method, type));
      else if (m == MethodMatch::WrongArgument)
        f_.add(at(cp, "method"), mismatch);
    }
  }
}

void FileChecker::resolve() {
  for (const Pending& p : refs_) {
    const std::string where = p.kind == Pending::Binding ? at(p.ptr, "target") : p.ptr;
    auto it = nodes_.find(p.id);
    if (it == nodes_.end()) {
      f_.add(where, fmt::format("dangling reference: no object with id {} in this file", p.id));
      continue;
    }
    const Node& n = it->second;
    const auto& classes = n.instanceOf ? n.instanceOf->rootClasses : n.classes;
    if (p.kind == Pending::Component) {
      bool has = false;
      for (const ClassInfo* c : classes) has = has || c->isA(*p.cls);
      if (!has)
        f_.add(p.ptr, fmt::format("object {} (\"{}\") has no {} component", p.id, n.name, p.cls->name()));
    } else if (p.kind == Pending::Binding) {
      std::string mismatch;
      MethodMatch m = matchMethod(classes, p.method, p.arg, &mismatch);
      // Sliders and toggles hand their value to a binding that has no argument of its own.
      if (m == MethodMatch::WrongArgument && p.arg == ArgType::None &&
          p.ptr.find("/fields/onValueChanged/") != std::string::npos &&
          (matchMethod(classes, p.method, ArgType::Float, nullptr) == MethodMatch::Found ||
           matchMethod(classes, p.method, ArgType::Bool, nullptr) == MethodMatch::Found))
        m = MethodMatch::Found;
      if (m == MethodMatch::Missing)
        f_.add(at(p.ptr, "method"), fmt::format("unknown method \"{}\": no component of object {} (\"{}\") has it",
                                                p.method, p.id, n.name));
      else if (m == MethodMatch::WrongArgument)
        f_.add(at(p.ptr, "method"), mismatch);
    }
  }
}

// --- building -------------------------------------------------------------------------------

// Creates the objects of one checked file; fields wait for setFields() so that references to
// any object of the file resolve.
class Builder : public Resolver {
 public:
  Builder(const std::string& path, std::vector<std::string>& errors, TemplateLibrary& library, bool invokes)
      : f_(path, errors), library_(library), values_(f_, *this), invokes_(invokes) {}

  void create(const json& o, const std::string& ptr, Scene& scene, SceneObject* parent) {
    if (o.contains("template")) {
      const Template* t = library_.find(o["template"].get<std::string>());
      if (!t) {
        f_.add(at(ptr, "template"), "the template was not loaded");
        return;
      }
      SceneObject& copy = scene.instantiate(t->root(), parent);
      copy.setName(o.value("name", t->root().name()));
      if (o.contains("active")) copy.setActive(o["active"].get<bool>());
      applyTransform(copy, o, ptr);
      ids_[o["id"].get<long long>()] = &copy;
      return;
    }
    fill(scene.createObject(o["name"].get<std::string>(), parent), o, ptr, scene);
  }

  // Gives obj (already created, named) everything else of o and creates its children.
  void fill(SceneObject& obj, const json& o, const std::string& ptr, Scene& scene) {
    ids_[o["id"].get<long long>()] = &obj;
    obj.setTag(o.value("tag", std::string("Untagged")));
    obj.setLayer(o.value("layer", 0));
    if (!o.value("active", true)) obj.setActive(false);
    applyTransform(obj, o, ptr);
    if (o.contains("components"))
      for (size_t i = 0; i < o["components"].size(); ++i) {
        const json& c = o["components"][i];
        const ClassInfo* cls = Registry::find(c["type"].get<std::string>());
        std::unique_ptr<Component> made = cls ? cls->create() : nullptr;
        const std::string cp = at(at(ptr, "components"), i);
        if (!made) {
          f_.add(at(cp, "type"), "the class cannot be created");
          continue;
        }
        made->setEnabled(c.value("enabled", true));
        pending_.push_back({&obj.addComponent(std::move(made)), &c, cp});
      }
    if (o.contains("children"))
      for (size_t i = 0; i < o["children"].size(); ++i)
        create(o["children"][i], at(at(ptr, "children"), i), scene, &obj);
  }

  void setFields() {
    for (const PendingComponent& p : pending_) {
      const ClassInfo& cls = p.component->classInfo();
      if (p.data->contains("fields")) {
        const json& fs = (*p.data)["fields"];
        for (auto it = fs.begin(); it != fs.end(); ++it) {
          const std::string vp = at(at(p.ptr, "fields"), it.key());
          const FieldInfo* field = cls.findField(it.key());
          Value v;
          if (!field || !values_.read(it.value(), field->type, field->type.kind, vp, v)) continue;
          try {
            field->set(*p.component, v);
          } catch (const std::exception& e) {
            f_.add(vp, e.what());
          }
        }
      }
      if (invokes_ && p.data->contains("invoke")) scheduleCalls(p);
    }
  }

  ObjectLink object(long long id, const std::string& ptr) override { return {find(id, ptr), nullptr}; }
  ObjectLink component(long long id, const ClassInfo& cls, const std::string& ptr) override {
    SceneObject* o = find(id, ptr);
    return {o, o ? o->getComponent(cls) : nullptr};
  }
  const Template* templ(const std::string& name, const std::string& ptr) override {
    const Template* t = library_.find(name);
    if (!t) f_.add(ptr, fmt::format("unknown template \"{}\"", name));
    return t;
  }
  ObjectLink bindingTarget(long long id, const std::string& method, Arg& arg, const std::string& ptr) override {
    SceneObject* o = find(id, ptr);
    if (o && std::holds_alternative<int>(arg)) {
      std::vector<const ClassInfo*> classes;
      for (auto& c : o->components()) classes.push_back(&c->classInfo());
      if (matchMethod(classes, method, ArgType::Int, nullptr) == MethodMatch::FoundAsFloat)
        arg = static_cast<float>(std::get<int>(arg));
    }
    return {o, nullptr};
  }

 private:
  struct PendingComponent {
    Component* component;
    const json* data;
    std::string ptr;
  };

  SceneObject* find(long long id, const std::string& ptr) {
    auto it = ids_.find(id);
    if (it != ids_.end()) return it->second;
    f_.add(ptr, fmt::format("dangling reference: no object with id {} in this file", id));
    return nullptr;
  }

  void applyTransform(SceneObject& obj, const json& o, const std::string& ptr) {
    if (!o.contains("transform")) return;
    const json& t = o["transform"];
    const std::string tp = at(ptr, "transform");
    FieldType any{};
    Value v;
    if (t.contains("position") && values_.read(t["position"], any, FieldKind::Vector3, at(tp, "position"), v))
      obj.transform().setLocalPosition(v.as<Vec3>());
    if (t.contains("rotation") && values_.read(t["rotation"], any, FieldKind::Quaternion, at(tp, "rotation"), v))
      obj.transform().setLocalRotation(v.as<Quat>());
    if (t.contains("scale") && values_.read(t["scale"], any, FieldKind::Vector3, at(tp, "scale"), v))
      obj.transform().setLocalScale(v.as<Vec3>());
  }

  void scheduleCalls(const PendingComponent& p) {
    const json& calls = (*p.data)["invoke"];
    for (size_t i = 0; i < calls.size(); ++i) {
      const std::string cp = at(at(p.ptr, "invoke"), i);
      if (!Engine::hasCurrent()) {
        f_.add(cp, "delayed calls need a running engine");
        return;
      }
      Arg arg;
      if (!values_.readArg(calls[i], cp, arg)) continue;
      const std::string method = calls[i]["method"].get<std::string>();
      const MethodInfo* m = p.component->classInfo().findMethod(method);
      if (m && m->arg == ArgType::Float && std::holds_alternative<int>(arg))
        arg = static_cast<float>(std::get<int>(arg));
      try {
        p.component->Invoke(method, calls[i].value("delay", 0.0f), std::move(arg));
      } catch (const std::exception& e) {
        f_.add(at(cp, "method"), e.what());
      }
    }
  }

  Faults f_;
  TemplateLibrary& library_;
  ValueReader values_;
  bool invokes_;
  std::unordered_map<long long, SceneObject*> ids_;
  std::vector<PendingComponent> pending_;
};

struct PreparedTemplate {
  std::string name;
  std::string path;
  json doc;
};

std::vector<PreparedTemplate> takeTemplates(TemplateSet& set) {
  std::vector<PreparedTemplate> out;
  for (TemplateEntry* e : set.order) out.push_back({e->name, e->path, std::move(e->doc)});
  return out;
}

// Loads the templates not yet in the library, in the order given (placed templates first).
bool buildTemplates(std::vector<PreparedTemplate>& list, TemplateLibrary& library, std::vector<std::string>& errors) {
  size_t before = errors.size();
  // Every root and its Template first, so that template references between templates (a
  // template naming itself included) resolve whatever the order.
  std::vector<std::pair<PreparedTemplate*, SceneObject*>> fresh;
  for (PreparedTemplate& t : list) {
    if (library.find(t.name)) continue;
    SceneObject& root = library.holding().createObject(t.doc["object"]["name"].get<std::string>());
    library.add(t.name, root);
    fresh.emplace_back(&t, &root);
  }
  for (auto& [t, root] : fresh) {
    Builder b(t->path, errors, library, false);
    b.fill(*root, t->doc["object"], "/object", library.holding());
    b.setFields();
  }
  return errors.size() == before;
}

class PreparedContent final : public PreparedScene {
 public:
  std::string name;
  std::string path;
  json doc;
  std::vector<PreparedTemplate> templates;
};

}  // namespace

ContentSource::ContentSource(std::string contentDir) : dir_(std::move(contentDir)) {}

ContentSource::~ContentSource() = default;

std::string ContentSource::scenePath(const std::string& name) const { return dir_ + "/scenes/" + name + ".json"; }

std::string ContentSource::templatePath(const std::string& name) const {
  return dir_ + "/templates/" + name + ".json";
}

bool ContentSource::open(std::vector<std::string>& errors) {
  buildList_.clear();
  const std::string path = dir_ + "/build.json";
  const size_t before = errors.size();
  auto doc = readJson(path, errors);
  if (!doc) return false;
  Faults f(path, errors);
  std::vector<std::string> names;
  if (!doc->is_object()) {
    f.wrongType("", "build list {\"scenes\": [...]}", *doc);
  } else {
    onlyKeys(*doc, {"scenes"}, "", f);
    const json* scenes = doc->contains("scenes") ? &(*doc)["scenes"] : nullptr;
    if (!scenes) f.add("", "missing key \"scenes\"");
    else if (!scenes->is_array()) f.wrongType("/scenes", "list of scene names", *scenes);
    else
      for (size_t i = 0; i < scenes->size(); ++i) {
        const json& s = (*scenes)[i];
        const std::string p = at("/scenes", i);
        if (!s.is_string() || s.get<std::string>().empty()) {
          f.wrongType(p, "scene name", s);
          continue;
        }
        const std::string name = s.get<std::string>();
        for (size_t k = 0; k < names.size(); ++k)
          if (names[k] == name) f.add(p, fmt::format("duplicate scene \"{}\" (also at /scenes/{})", name, k));
        names.push_back(name);
      }
  }
  if (errors.size() != before) return false;
  buildList_ = std::move(names);
  return true;
}

void ContentSource::attach(SceneManager& manager) {
  manager.setBuildList(buildList_);
  manager.setSource(this);
}

std::unique_ptr<PreparedScene> ContentSource::prepare(const std::string& sceneName, std::vector<std::string>& errors) {
  const size_t before = errors.size();
  const std::string path = scenePath(sceneName);
  auto doc = readJson(path, errors);
  if (!doc) return nullptr;
  TemplateSet templates(*this, errors);
  FileChecker checker(path, errors, templates);
  checker.checkScene(*doc);
  if (errors.size() != before) return nullptr;
  auto prepared = std::make_unique<PreparedContent>();
  prepared->name = sceneName;
  prepared->path = path;
  prepared->doc = std::move(*doc);
  prepared->templates = takeTemplates(templates);
  return prepared;
}

bool ContentSource::build(PreparedScene& prepared, Scene& into, std::vector<std::string>& errors) {
  auto* p = dynamic_cast<PreparedContent*>(&prepared);
  if (!p) {
    errors.push_back(fmt::format("{}: the prepared scene was not made by this content source", into.name()));
    return false;
  }
  const size_t before = errors.size();
  if (!buildTemplates(p->templates, library_, errors)) return false;
  Builder builder(p->path, errors, library_, true);
  const json& objects = p->doc["objects"];
  for (size_t i = 0; i < objects.size(); ++i) builder.create(objects[i], at("/objects", i), into, nullptr);
  builder.setFields();
  if (errors.size() != before) return false;
  settings_[p->name] = std::make_unique<json>(p->doc.value("settings", json::object()));
  return true;
}

const Template* ContentSource::loadTemplate(const std::string& name, std::vector<std::string>& errors) {
  if (const Template* t = library_.find(name)) return t;
  const size_t before = errors.size();
  TemplateSet set(*this, errors);
  const TemplateEntry& e = set.need(name);
  if (e.state == TemplateEntry::State::Missing) errors.push_back(fmt::format("{}: : no such file", e.path));
  if (errors.size() != before) return nullptr;
  auto list = takeTemplates(set);
  if (!buildTemplates(list, library_, errors)) return nullptr;
  return library_.find(name);
}

const nlohmann::json& ContentSource::settings(const std::string& sceneName) const {
  static const json kEmpty = json::object();
  auto it = settings_.find(sceneName);
  return it == settings_.end() ? kEmpty : *it->second;
}

}  // namespace shift::platform

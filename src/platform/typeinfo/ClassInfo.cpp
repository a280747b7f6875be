/*
 * Holds the lookups behind the type registry. Each class keeps its own members in vectors with a
 * name-to-position index beside them, and a lookup walks from the class towards its root until one
 * index has the name. The registry itself is a map from name to class, filled by add() and shared
 * by the whole process, with a list of reset hooks next to it.
 */
#include "platform/typeinfo/ClassInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace shift::platform {

namespace {
const char* kindName(FieldKind k) {
  switch (k) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vector2: return "vector2";
    case FieldKind::Vector3: return "vector3";
    case FieldKind::Vector4: return "vector4";
    case FieldKind::Quaternion: return "quaternion";
    case FieldKind::Color: return "colour";
    case FieldKind::Object: return "object reference";
    case FieldKind::Component: return "component reference";
    case FieldKind::Template: return "template reference";
    case FieldKind::Enum: return "enum";
    case FieldKind::Binding: return "method binding";
    case FieldKind::List: return "list";
  }
  return "?";
}

// A function-local static is built on first use, so a class can register during static
// initialisation whichever source file is initialised first.
std::unordered_map<std::string, ClassInfo*, StringHash, std::equal_to<>>& classes() {
  static std::unordered_map<std::string, ClassInfo*, StringHash, std::equal_to<>> map;
  return map;
}

std::vector<void (*)()>& resetHooks() {
  static std::vector<void (*)()> list;
  return list;
}
}  // namespace

// Only component references show their class name: a List whose element is Component with
// className "AudioSource" gives "list of reference to AudioSource".
std::string fieldTypeName(const FieldType& t) {
  auto one = [&](FieldKind k) {
    if (k == FieldKind::Component) return fmt::format("reference to {}", t.className);
    return std::string(kindName(k));
  };
  if (t.kind == FieldKind::List) return "list of " + one(t.element);
  return one(t.kind);
}

// Classes are compared by address, so each class must have a single ClassInfo.
bool ClassInfo::isA(const ClassInfo& cls) const {
  for (const ClassInfo* c = this; c; c = c->base_)
    if (c == &cls) return true;
  return false;
}

// The search starts at the most derived class, so a field there hides one of the same name in a
// base.
const FieldInfo* ClassInfo::findField(std::string_view name) const {
  for (const ClassInfo* c = this; c; c = c->base_) {
    auto it = c->fieldIndex_.find(name);
    if (it != c->fieldIndex_.end()) return &c->fields_[it->second];
  }
  return nullptr;
}

const StaticInfo* ClassInfo::findStatic(std::string_view name) const {
  for (const ClassInfo* c = this; c; c = c->base_) {
    auto it = c->staticIndex_.find(name);
    if (it != c->staticIndex_.end()) return &c->statics_[it->second];
  }
  return nullptr;
}

const MethodInfo* ClassInfo::findMethod(std::string_view name) const {
  for (const ClassInfo* c = this; c; c = c->base_) {
    auto it = c->methodIndex_.find(name);
    if (it != c->methodIndex_.end()) return &c->methods_[it->second];
  }
  return nullptr;
}

std::vector<const FieldInfo*> ClassInfo::allFields() const {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = this; c; c = c->base_) chain.push_back(c);
  std::vector<const FieldInfo*> out;
  // The chain was gathered from this class up to the root, so walking it backwards puts base
  // fields first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const FieldInfo& f : (*it)->fields_) out.push_back(&f);
  return out;
}

// Fields are added before anyone holds pointers into the vectors: registration
// runs during static initialisation, lookups only after main starts.
void ClassInfo::addField(FieldInfo f) {
  // The size before the push is the position the new field will take: with two fields present, the
  // third is indexed as 2.
  fieldIndex_[f.name] = fields_.size();
  fields_.push_back(std::move(f));
}

void ClassInfo::addStatic(StaticInfo s) {
  staticIndex_[s.name] = statics_.size();
  statics_.push_back(std::move(s));
}

void ClassInfo::addMethod(MethodInfo m) {
  methodIndex_[m.name] = methods_.size();
  methods_.push_back(std::move(m));
}

const ClassInfo* Registry::find(std::string_view name) {
  auto it = classes().find(name);
  return it == classes().end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> Registry::all() {
  std::vector<const ClassInfo*> out;
  for (auto& [name, info] : classes()) out.push_back(info);
  // The map's iteration order is unspecified; sorting gives callers the same order each time.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
  return out;
}

void Registry::add(ClassInfo& info) {
  // Only the pointer is stored, so the ClassInfo must outlive the registry's use. Adding the same
  // object again changes nothing.
  auto [it, inserted] = classes().emplace(info.name(), &info);
  if (!inserted && it->second != &info) {
    std::fprintf(stderr, "class %s is registered twice\n", info.name().c_str());
    std::abort();
  }
}

void Registry::resetStatics() {
  for (auto& [name, info] : classes())
    for (const StaticInfo& s : info->statics())
      if (!s.constant) s.set(s.initial);
}

bool Registry::addResetHook(void (*hook)()) {
  resetHooks().push_back(hook);
  return true;
}

void Registry::resetProcess() {
  // Statics go back first, so a hook that reads them sees their initial values.
  resetStatics();
  for (void (*hook)() : resetHooks()) hook();
}

}  // namespace shift::platform

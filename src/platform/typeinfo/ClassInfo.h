#pragma once
// What the registry knows of one class: name, base, factory, fields, statics, methods.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/typeinfo/Value.h"

namespace shift::platform {

// The kinds of field the scene data can set and the registry can read.
enum class FieldKind {
  Bool, Int, Float, String, Vector2, Vector3, Vector4, Quaternion, Color,
  Object,     // Ref<SceneObject>
  Component,  // Ref<T> of a component class (FieldType::className names it)
  Template,   // TemplateRef
  Enum,       // an enum stored as int, written by name in the scene data
  Binding,    // MethodBinding: a target object and a method name with an optional argument
  List,       // List<element>
};

// Full type of a field.
struct FieldType {
  FieldKind kind = FieldKind::Int;
  FieldKind element = FieldKind::Int;  // for List
  std::string className;               // for Component (or a list of them)
  std::vector<std::string> enumNames;  // for Enum (or a list of them)
};

// Text of a field type for messages, e.g. "list of Component<AudioSource>".
std::string fieldTypeName(const FieldType& t);

// One field of a class.
struct FieldInfo {
  std::string name;
  FieldType type;
  bool editable = true;  // false: read-only to the loader, still readable by tests and scripts
  int most = 0;          // > 0: an int field sizing what gets made; the scene data may set at most this
  std::function<Value(const Component&)> get;
  std::function<void(Component&, const Value&)> set;
};

// One static field of a class.
struct StaticInfo {
  std::string name;
  FieldType type;
  std::function<Value()> get;
  std::function<void(const Value&)> set;
  Value initial;          // the value it held when its class registered
  bool constant = false;  // a constant: set throws, a reset leaves it alone
};

// One method callable by name.
struct MethodInfo {
  std::string name;
  ArgType arg = ArgType::None;
  void (*invoke)(Component&, const Arg&) = nullptr;
};

// Hashing for string keys that also accepts string_view without allocating.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class ClassInfo {
 public:
  ClassInfo(std::string name, const ClassInfo* base) : name_(std::move(name)), base_(base) {}
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo& operator=(const ClassInfo&) = delete;

  // The registered class name.
  const std::string& name() const { return name_; }
  // The base class, or nullptr for the root.
  const ClassInfo* base() const { return base_; }
  // True when this is cls or derives from it.
  bool isA(const ClassInfo& cls) const;
  // A new instance, or nullptr for abstract classes. (A template only so that it compiles where
  // Component is complete: the type information sits below the scene, which defines it.)
  template <typename C = Component>
  std::unique_ptr<C> create() const { return factory_ ? factory_() : nullptr; }
  bool canCreate() const { return static_cast<bool>(factory_); }

  // Field by name, searching base classes too; nullptr when there is none.
  const FieldInfo* findField(std::string_view name) const;
  // Static field by name, searching base classes too; nullptr when there is none.
  const StaticInfo* findStatic(std::string_view name) const;
  // Method by name, searching base classes too; nullptr when there is none.
  const MethodInfo* findMethod(std::string_view name) const;
  // Fields of this class and its bases, base fields first.
  std::vector<const FieldInfo*> allFields() const;
  // This class's own fields, statics and methods.
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const std::vector<StaticInfo>& statics() const { return statics_; }
  const std::vector<MethodInfo>& methods() const { return methods_; }

  // Registration; used by ClassBuilder.
  void setFactory(std::function<std::unique_ptr<Component>()> f) { factory_ = std::move(f); }
  void addField(FieldInfo f);
  void addStatic(StaticInfo s);
  void addMethod(MethodInfo m);

 private:
  std::string name_;
  const ClassInfo* base_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::vector<FieldInfo> fields_;
  std::vector<StaticInfo> statics_;
  std::vector<MethodInfo> methods_;
  std::unordered_map<std::string, size_t, StringHash, std::equal_to<>> fieldIndex_, staticIndex_,
      methodIndex_;
};

// Every registered class by name.
class Registry {
 public:
  // Class by name, or nullptr.
  static const ClassInfo* find(std::string_view name);
  // Every registered class, sorted by name.
  static std::vector<const ClassInfo*> all();
  // Adds a class; a second class of the same name is a programming error and aborts with a message.
  static void add(ClassInfo& info);

  // Process-wide state. The game keeps statics and singletons for the whole run; tests put them
  // back between cases with resetProcess().
  //
  // Puts every static field of every class back to the value it held at registration
  // (constants stay as they are).
  static void resetStatics();
  // Adds a hook that puts one process-wide singleton back as a fresh run starts it. Returns true
  // (for static registrars).
  static bool addResetHook(void (*hook)());
  // Puts the whole process back: every static field, then every hook in the order they were added.
  static void resetProcess();
};

}  // namespace shift::platform

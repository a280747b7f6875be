/*
 * Turns C++ members into ClassInfo entries that can be read, written and called by name. Traits<T>
 * converts one field type to and from Value, MemberTraits and MethodTraits take member pointers
 * apart at compile time, and ClassBuilder wraps the results in functions that take a Component.
 * SHIFT_REGISTER runs the builder from a static initialiser, so registration needs no explicit
 * call. staticClass() keeps its ClassInfo in a function-local static whose construction first asks
 * for Super's, so a base class's info exists whatever order the source files initialise in. A
 * field type without a Traits specialisation fails to compile.
 */
#pragma once
// Registration of a class with the registry, next to the class:
//
//   // in the class body:   SHIFT_CLASS(GameControllerMain, Behaviour)
//   // in its .cpp:
//   SHIFT_REGISTER(GameControllerMain) {
//     r.field<&GameControllerMain::LevelCompleteGUI>("LevelCompleteGUI");
//     r.field<&GameControllerMain::levelIndex>("levelIndex", Access::ReadOnly);
//     r.staticField<&GameControllerMain::someStatic>("someStatic");
//     r.method<&GameControllerMain::LevelComplete>("LevelComplete");
//   }
#include <glm/glm.hpp>

#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/List.h"
#include "platform/reflect/Binding.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {

enum class Access { Editable, ReadOnly };

namespace reflect_detail {

template <typename T>
struct IsList : std::false_type {};
template <typename T>
struct IsList<List<T>> : std::true_type {
  using Element = T;
};
template <typename T>
struct IsList<std::vector<T>> : std::true_type {
  using Element = T;
};
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

// Marked noreturn because the set functions read the value right after their type check and rely
// on a mismatch never getting that far.
[[noreturn]] void badValue(const char* expected, const Value& got);

// Conversion between one C++ field type and Value.
template <typename T, typename = void>
struct Traits;

// For types that Value holds as they are: set accepts only the exact type, and on a mismatch
// throws with the field unchanged. The second kind in FieldType is the element kind of a list, so
// Int is just filler here and in the other non-list traits.
#define SHIFT_PLAIN_TRAITS(CppType, Kind, Text)                                 \
  template <>                                                                   \
  struct Traits<CppType> {                                                      \
    static FieldType type() { return {FieldKind::Kind, FieldKind::Int, {}, {}}; } \
    static Value get(const CppType& x) { return Value(x); }                     \
    static void set(CppType& x, const Value& v) {                               \
      if (!v.is<CppType>()) badValue(Text, v);                                  \
      x = v.as<CppType>();                                                      \
    }                                                                           \
  };
SHIFT_PLAIN_TRAITS(bool, Bool, "bool")
SHIFT_PLAIN_TRAITS(std::string, String, "string")
SHIFT_PLAIN_TRAITS(Vec2, Vector2, "vector2")
SHIFT_PLAIN_TRAITS(Vec4, Vector4, "vector4")
SHIFT_PLAIN_TRAITS(Quat, Quaternion, "quaternion")
SHIFT_PLAIN_TRAITS(Color, Color, "colour")
#undef SHIFT_PLAIN_TRAITS

template <>
struct Traits<Vec3> {
  static FieldType type() { return {FieldKind::Vector3, FieldKind::Int, {}, {}}; }
  static Value get(const Vec3& x) { return Value(x); }
  static void set(Vec3& x, const Value& v) {
    // Two components are accepted with z set to 0, so (3, 4) is stored as (3, 4, 0).
    if (v.is<Vec2>()) x = Vec3(v.as<Vec2>(), 0);
    else if (v.is<Vec3>()) x = v.as<Vec3>();
    else badValue("vector3", v);
  }
};

template <>
struct Traits<int> {
  static FieldType type() { return {FieldKind::Int, FieldKind::Int, {}, {}}; }
  static Value get(int x) { return Value(x); }
  // Numbers convert leniently: a float loses its fraction towards zero, so 2.9 becomes 2 and -2.9
  // becomes -2, and a bool becomes 1 or 0.
  static void set(int& x, const Value& v) {
    if (v.is<int>()) x = v.as<int>();
    else if (v.is<float>()) x = static_cast<int>(v.as<float>());
    else if (v.is<bool>()) x = v.as<bool>() ? 1 : 0;
    else badValue("int", v);
  }
};

template <>
struct Traits<float> {
  static FieldType type() { return {FieldKind::Float, FieldKind::Int, {}, {}}; }
  static Value get(float x) { return Value(x); }
  // Whole numbers are widened, so 2 is stored as 2.0. Unlike the int traits, this one refuses a
  // bool.
  static void set(float& x, const Value& v) {
    if (v.is<float>()) x = v.as<float>();
    else if (v.is<int>()) x = static_cast<float>(v.as<int>());
    else badValue("float", v);
  }
};

template <typename E>
struct Traits<E, std::enable_if_t<std::is_enum_v<E>>> {
  // The names stay empty here because the C++ type alone cannot supply them;
  // ClassBuilder::enumField fills them in afterwards. Values travel as plain integers in both
  // directions.
  static FieldType type() { return {FieldKind::Enum, FieldKind::Int, {}, {}}; }
  static Value get(E x) { return Value(static_cast<int>(x)); }
  static void set(E& x, const Value& v) {
    if (!v.is<int>()) badValue("enum", v);
    x = static_cast<E>(v.as<int>());
  }
};

template <>
struct Traits<Ref<SceneObject>> {
  static FieldType type() { return {FieldKind::Object, FieldKind::Int, {}, {}}; }
  static Value get(const Ref<SceneObject>& r) { return Value(ObjectLink{r.getOrNull(), nullptr}); }
  static void set(Ref<SceneObject>& r, const Value& v) {
    if (v.is<std::monostate>()) { r = nullptr; return; }
    if (!v.is<ObjectLink>()) badValue("object reference", v);
    const ObjectLink& l = v.as<ObjectLink>();
    // The link's object takes precedence; a link with only a component falls back to the object
    // owning it, and an empty link clears the reference.
    r = l.object ? l.object : (l.component ? &l.component->object() : nullptr);
  }
};

Component* findComponentOfClass(const ObjectLink& link, const ClassInfo& cls);

template <typename C>
struct Traits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static FieldType type() { return {FieldKind::Component, FieldKind::Int, C::staticClass().name(), {}}; }
  static Value get(const Ref<C>& r) {
    C* c = r.getOrNull();
    // Carries the component as well as its object, so that set can restore this very component
    // even when the object has several of the same class.
    return Value(ObjectLink{c ? &c->object() : nullptr, c});
  }
  static void set(Ref<C>& r, const Value& v) {
    if (v.is<std::monostate>()) { r = nullptr; return; }
    if (!v.is<ObjectLink>()) badValue("component reference", v);
    // Finding no component of the class is not an error: the cast of a null pointer gives null and
    // the reference ends up empty. Only a value of the wrong kind throws.
    r = dynamic_cast<C*>(findComponentOfClass(v.as<ObjectLink>(), C::staticClass()));
  }
};

template <>
struct Traits<TemplateRef> {
  static FieldType type() { return {FieldKind::Template, FieldKind::Int, {}, {}}; }
  static Value get(const TemplateRef& r) { return Value(TemplateLink{r.getOrNull()}); }
  static void set(TemplateRef& r, const Value& v) {
    if (v.is<std::monostate>()) { r = TemplateRef(); return; }
    if (!v.is<TemplateLink>()) badValue("template reference", v);
    r = TemplateRef(v.as<TemplateLink>().tmpl);
  }
};

BindingValue bindingToValue(const MethodBinding& b);
void bindingFromValue(MethodBinding& b, const Value& v);

template <>
struct Traits<MethodBinding> {
  static FieldType type() { return {FieldKind::Binding, FieldKind::Int, {}, {}}; }
  static Value get(const MethodBinding& b) { return Value(bindingToValue(b)); }
  static void set(MethodBinding& b, const Value& v) { bindingFromValue(b, v); }
};

template <typename L>
struct Traits<L, std::enable_if_t<IsList<L>::value>> {
  using E = typename IsList<L>::Element;
  static FieldType type() {
    // The element's class name and enum names move up into the list's own type. Just one level is
    // described, so a list of lists reports List as its element kind and says nothing of what the
    // inner lists hold.
    FieldType inner = Traits<E>::type();
    return {FieldKind::List, inner.kind, inner.className, inner.enumNames};
  }
  static Value get(const L& list) {
    ValueList out;
    out.reserve(list.size());
    for (const E& e : list) out.push_back(Traits<E>::get(e));
    return Value(std::move(out));
  }
  static void set(L& list, const Value& v) {
    if (!v.is<ValueList>()) badValue("list", v);
    const ValueList& in = v.as<ValueList>();
    // Elements are converted into a separate list that replaces the field only when all have
    // succeeded. Setting a List<int> from [1, "x"] throws at the second element and leaves the old
    // contents untouched.
    L fresh;
    fresh.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) Traits<E>::set(fresh[i], in[i]);
    list = std::move(fresh);
  }
};

template <typename M>
struct MemberTraits;
template <typename C, typename F>
struct MemberTraits<F C::*> {
  using Class = C;
  using Field = F;
};

template <typename M>
struct MethodTraits;
// Only non-const methods returning void match these specialisations; other signatures reach the
// undefined primary template and fail to compile.
template <typename C>
struct MethodTraits<void (C::*)()> {
  using Class = C;
  static constexpr ArgType arg = ArgType::None;
};
template <typename C, typename A>
struct MethodTraits<void (C::*)(A)> {
  using Class = C;
  using Plain = std::remove_cvref_t<A>;
  // Reference and const are stripped first, so a parameter of const std::string& counts as String.
  // None marks an unsupported type here, which the assertion below turns into a compile error.
  static constexpr ArgType arg = std::is_same_v<Plain, int>           ? ArgType::Int
                                 : std::is_same_v<Plain, float>       ? ArgType::Float
                                 : std::is_same_v<Plain, bool>        ? ArgType::Bool
                                 : std::is_same_v<Plain, std::string> ? ArgType::String
                                                                      : ArgType::None;
  static_assert(arg != ArgType::None, "methods by name take int, float, bool or std::string");
};
template <typename C, typename A, typename B>
struct MethodTraits<void (C::*)(A, B)> {
  using Class = C;
  static_assert(std::is_same_v<std::remove_cvref_t<A>, bool> &&
                    std::is_same_v<std::remove_cvref_t<B>, std::string>,
                "two-argument methods by name take (bool, std::string)");
  static constexpr ArgType arg = ArgType::BoolString;
};

}  // namespace reflect_detail

template <typename T>
class ClassBuilder {
 public:
  // Keeps a reference, so the ClassInfo must outlive the builder; the one passed by run() is a
  // function-local static and does.
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // A field of the data model. Editable fields may be set by the scene data.
  template <auto Member>
  ClassBuilder& field(std::string name, Access access = Access::Editable) {
    using F = typename reflect_detail::MemberTraits<decltype(Member)>::Field;
    using Tr = reflect_detail::Traits<F>;
    FieldInfo f;
    f.name = std::move(name);
    f.type = Tr::type();
    f.editable = access == Access::Editable;
    // The member is a template argument, so the lambdas capture nothing. The static_cast does no
    // check: callers must pass a component that really is a T, or derives from it.
    f.get = [](const Component& c) { return Tr::get(static_cast<const T&>(c).*Member); };
    f.set = [](Component& c, const Value& v) { Tr::set(static_cast<T&>(c).*Member, v); };
    info_.addField(std::move(f));
    return *this;
  }
  // An enum field, written by the names given (index = value).
  template <auto Member>
  ClassBuilder& enumField(std::string name, std::vector<std::string> names,
                          Access access = Access::Editable) {
    field<Member>(std::move(name), access);
    // Relies on addField having put the new field last, so nothing may be added between the two
    // steps. The const_cast is needed because fields() gives read-only access.
    const_cast<FieldInfo&>(info_.fields().back()).type.enumNames = std::move(names);
    return *this;
  }
  // An int field that sizes what gets made (shards, particles): scene data setting it above
  // `most` is refused at load.
  template <auto Member>
  ClassBuilder& countField(std::string name, int most) {
    field<Member>(std::move(name));
    // Only records the limit on the field just added; neither this call nor the field's set
    // function compares a value with it.
    const_cast<FieldInfo&>(info_.fields().back()).most = most;
    return *this;
  }
  // A static field of the class (process-wide, outlives scene loads).
  template <auto* Static>
  ClassBuilder& staticField(std::string name) {
    using F = std::remove_cvref_t<decltype(*Static)>;
    using Tr = reflect_detail::Traits<F>;
    StaticInfo s;
    s.name = std::move(name);
    s.type = Tr::type();
    s.get = [] { return Tr::get(*Static); };
    // Statics are defined before their class registers (earlier in the same file, or constant
    // initialised), so this is the value the process starts with.
    s.initial = Tr::get(*Static);
    s.constant = std::is_const_v<std::remove_reference_t<decltype(*Static)>>;
    // The branch has to be chosen at compile time, since Tr::set cannot bind a const static and
    // would not compile. For a constant, set throws whatever the value is.
    if constexpr (std::is_const_v<std::remove_reference_t<decltype(*Static)>>)
      s.set = [](const Value&) { throw GameError("this static is a constant"); };
    else
      s.set = [](const Value& v) { Tr::set(*Static, v); };
    info_.addStatic(std::move(s));
    return *this;
  }
  // A method callable by name (no argument, one int/float/bool/string, or bool and string).
  template <auto Method>
  ClassBuilder& method(std::string name) {
    using MT = reflect_detail::MethodTraits<decltype(Method)>;
    MethodInfo m;
    m.name = std::move(name);
    m.arg = MT::arg;
    // Each method gets its own invoker instantiation, giving methods of different signatures one
    // common function type to store.
    m.invoke = &invoker<Method, MT::arg>;
    info_.addMethod(std::move(m));
    return *this;
  }

  // Used by SHIFT_REGISTER.
  static bool run(void (*body)(ClassBuilder&)) {
    // The body fills in the ClassInfo before Registry::add, so the registry is handed a finished
    // class. The returned true exists only to initialise the static that SHIFT_REGISTER declares,
    // which is what makes this run.
    ClassInfo& info = T::staticClass();
    // Abstract classes, and those without a default constructor, get no factory here but are still
    // registered with their fields and methods.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.setFactory([] { return std::unique_ptr<Component>(new T()); });
    ClassBuilder b(info);
    body(b);
    Registry::add(info);
    return true;
  }

 private:
  template <auto Method, ArgType A>
  static void invoker(Component& c, const Arg& arg) {
    T& self = static_cast<T&>(c);
    // std::get throws std::bad_variant_access when the argument holds another type, so callers
    // should compare MethodInfo::arg with argTypeOf(arg) first, as MethodBinding::receiver() does.
    if constexpr (A == ArgType::None) (self.*Method)();
    else if constexpr (A == ArgType::Int) (self.*Method)(std::get<int>(arg));
    else if constexpr (A == ArgType::Float) (self.*Method)(std::get<float>(arg));
    else if constexpr (A == ArgType::Bool) (self.*Method)(std::get<bool>(arg));
    else if constexpr (A == ArgType::String) (self.*Method)(std::get<std::string>(arg));
    else (self.*Method)(std::get<BoolString>(arg).flag, std::get<BoolString>(arg).text);
  }
  ClassInfo& info_;
};

}  // namespace shift::platform

#define SHIFT_CONCAT_INNER(a, b) a##b
// The extra level lets macro arguments expand before ## pastes them. SHIFT_REGISTER(Camera) thus
// declares shiftRegisterBody_Camera and shiftRegistered_Camera, names that stay distinct when one
// source file registers several classes.
#define SHIFT_CONCAT(a, b) SHIFT_CONCAT_INNER(a, b)

// Defines T::staticClass() and registers T; follow it with the body that lists fields and methods.
#define SHIFT_REGISTER(Type)                                                                     \
  ::shift::platform::ClassInfo& Type::staticClass() {                                            \
    static ::shift::platform::ClassInfo info(#Type, &Super::staticClass());                      \
    return info;                                                                                 \
  }                                                                                              \
  static void SHIFT_CONCAT(shiftRegisterBody_, Type)(::shift::platform::ClassBuilder<Type> & r); \
  [[maybe_unused]] static const bool SHIFT_CONCAT(shiftRegistered_, Type) =                      \
      ::shift::platform::ClassBuilder<Type>::run(&SHIFT_CONCAT(shiftRegisterBody_, Type));       \
  static void SHIFT_CONCAT(shiftRegisterBody_, Type)([[maybe_unused]] ::shift::platform::ClassBuilder<Type> & r)

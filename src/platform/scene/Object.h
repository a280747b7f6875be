#pragma once
// Scene objects and the components attached to them.
//
// A SceneObject has a name, a tag, a layer, an active flag, a Transform and
// an ordered list of components. Components (and the game's behaviours, which
// derive from Behaviour) get lifecycle calls from the frame loop:
// Awake (once, when the object is first active), OnEnable / OnDisable (each
// time the component starts or stops being active and enabled), Start (once,
// before the first Update or FixedUpdate), Update, FixedUpdate, LateUpdate,
// OnGUI, the physics callbacks and OnDestroy (at the end of the frame that
// destroyed it). Every call is made through the frame loop's guard: an error
// thrown inside is logged with class, method and object, and play goes on.
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/typeinfo/ClassInfo.h"
#include "platform/typeinfo/Value.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace shift::platform {

class Scene;
class SceneObject;
class Collider;
struct Collision;
struct ControllerColliderHit;
class Routine;
class RoutineHandle;

// Declares the registry hooks inside a class body: SHIFT_CLASS(Name, Base).
#define SHIFT_CLASS(Type, BaseType)                                                  \
 public:                                                                             \
  using Super = BaseType;                                                            \
  static ::shift::platform::ClassInfo& staticClass();                                \
  const ::shift::platform::ClassInfo& classInfo() const override { return staticClass(); } \
                                                                                     \
 private:

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override = default;
  // The root class of every component.
  static ClassInfo& staticClass();
  // This component's registered class.
  virtual const ClassInfo& classInfo() const { return staticClass(); }

  // The object this component is attached to.
  SceneObject& object() const { return *object_; }
  // Shorthand for object().transform().
  Transform& transform() const;
  // The registered class name.
  const std::string& className() const { return classInfo().name(); }

  // Own enabled flag.
  bool enabled() const { return enabled_; }
  // Enables or disables this component alone; OnEnable/OnDisable follow when the object is active.
  void setEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle, called by the frame loop.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

  // Schedules a method of this component by name after delay scaled seconds; never merged with
  // earlier ones. Throws UnknownName when the class has no such method (or the argument type differs).
  void Invoke(std::string_view method, float delay, Arg arg = {});
  // Calls a method by name every `rate` seconds, the first after `delay`.
  void InvokeRepeating(std::string_view method, float delay, float rate);
  // Cancels every pending delayed call of this component (of one method when a name is given).
  void CancelInvoke(std::string_view method = {});
  // True while a delayed call of this component (of that method) is pending.
  bool IsInvoking(std::string_view method = {}) const;
  // Starts a routine owned by this component; its first step runs at once.
  RoutineHandle StartCoroutine(Routine routine);
  // Stops one routine started by this component.
  void StopCoroutine(const RoutineHandle& handle);
  // Stops every routine started by this component.
  void StopAllCoroutines();
  // Calls a method by name on this component now; throws UnknownName when there is none.
  void callMethod(std::string_view method, const Arg& arg = {});

 protected:
  // Other components of the same object, for the common case.
  template <typename T>
  T* getComponent() const;

 private:
  friend class SceneObject;
  friend class Scene;
  // Started, enabled in an active object and not destroyed. Every flag it reads lives in the
  // component itself, so the frame loop touches one cache line per behaviour.
  bool runnable() const { return runnable_; }
  void refreshRunnable() { runnable_ = started_ && enabledCalled_ && !destroyed_; }
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable yet
  bool destroyed_ = false;
  bool runnable_ = false;
};

// Base of the game's behaviours (scripts); adds nothing to Component but its name.
class Behaviour : public Component {
  SHIFT_CLASS(Behaviour, Component)
};

class SceneObject : public Tracked {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  // Changes the tag (the index follows).
  void setTag(std::string tag);
  // True when the tag is exactly this one.
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // Sets the layer, 0..31 (clamped).
  void setLayer(int layer);

  // Own active flag.
  bool activeSelf() const { return activeSelf_; }
  // Own flag and every parent's.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activates or deactivates this object (and so its subtree); Awake/OnEnable/OnDisable follow.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  // "Root/Child/Grandchild", for messages.
  std::string path() const;

  // Adds a component of type T (registered or not) and returns it; Awake/OnEnable run at once when active.
  template <typename T>
  T& addComponent() {
    auto c = std::make_unique<T>();
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  // Adds a component created by the registry.
  Component& addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }
  // First component of type T (or derived), or nullptr.
  template <typename T>
  T* getComponent() const;
  // First component of type T (or derived); throws MissingReference ("<path> has no <Class>") when
  // there is none, as an unset reference would.
  template <typename T>
  T& require() const {
    if (T* c = getComponent<T>()) return *c;
    throwMissingComponent(T::staticClass().name());
  }
  // Every component of type T (or derived).
  template <typename T>
  std::vector<T*> getComponents() const;
  // First T here or below, depth first; inactive children only when includeInactive.
  template <typename T>
  T* getComponentInChildren(bool includeInactive = false) const;
  // Every T here and below, depth first.
  template <typename T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // First T here or above.
  template <typename T>
  T* getComponentInParent() const;
  // First component whose class is cls (or derives from it), or nullptr.
  Component* getComponent(const ClassInfo& cls) const;
  // All components, in order.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named method on every component of this object that has it; needs no receiver.
  // Returns the number of components that received it.
  int sendMessage(std::string_view method, const Arg& arg = {});
  // True once Destroy was called on this object or an ancestor (it goes at the end of the frame).
  bool isDestroyed() const { return destroyed_; }

 private:
  [[noreturn]] void throwMissingComponent(const std::string& className) const;
  friend class Scene;
  friend class Component;
  Component& attach(std::unique_ptr<Component> c);
  template <typename T, typename F>
  void visitDepthFirst(bool includeInactive, F&& f) const;

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when the scene activates it
  bool destroyed_ = false;
  bool dontDestroyOnLoad_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const { return object_->transform(); }

// A class with registry hooks of its own or inherited from a registered base.
template <typename T>
concept RegisteredComponent = requires {
  { T::staticClass() } -> std::same_as<ClassInfo&>;
};

// c as a T, or nullptr. A dynamic_cast that misses compares type names as strings at every level
// of the class; the registered class chain rules most misses out with a few pointer compares.
template <typename T>
T* componentAs(Component* c) {
  if constexpr (RegisteredComponent<T>) {
    // Walked here rather than through isA: the layout walk asks this thousands of times a frame.
    static const ClassInfo& wanted = T::staticClass();
    const ClassInfo* k = &c->classInfo();
    while (k != &wanted)
      if (!(k = k->base())) return nullptr;
  }
  return dynamic_cast<T*>(c);
}

template <typename T>
T* SceneObject::getComponent() const {
  for (auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = componentAs<T>(c.get())) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = componentAs<T>(c.get())) out.push_back(t);
  return out;
}

template <typename T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

template <typename T, typename F>
void SceneObject::visitDepthFirst(bool includeInactive, F&& f) const {
  if (!includeInactive && !activeInHierarchy_) return;
  if (!f(*this)) return;
  for (Transform* child : transform_.children()) child->object().visitDepthFirst<T>(includeInactive, f);
}

template <typename T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  visitDepthFirst<T>(includeInactive, [&](const SceneObject& o) {
    if (found) return false;
    found = o.getComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <typename T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  visitDepthFirst<T>(includeInactive, [&](const SceneObject& o) {
    for (T* t : o.getComponents<T>()) out.push_back(t);
    return true;
  });
  return out;
}

template <typename T>
T* SceneObject::getComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->object().getComponent<T>()) return c;
  return nullptr;
}

}  // namespace shift::platform

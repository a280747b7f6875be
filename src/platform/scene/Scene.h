#pragma once
// A loaded scene: owns its objects, indexes them by tag and name, keeps the
// behaviours in scene order for the frame loop and destroys at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/SceneSystem.h"
#include "platform/scene/Template.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {

class Scene {
 public:
  // A scene named `name`; `running` scenes get lifecycle calls, a holding scene (templates) never does.
  explicit Scene(std::string name, int buildIndex = -1, bool running = true);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool running() const { return running_; }

  // A new active object at the root (or under parent), at the parent's origin.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // Copies an object tree (a live object or a template's root) at a world position and rotation,
  // under parent when given. References inside the copied tree point at the copy.
  SceneObject& instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  // Copies keeping the original's local pose.
  SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  // Copies a template; throws MissingReference when the reference is empty.
  SceneObject& instantiate(const TemplateRef& tmpl, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  // Marks an object (and its subtree) for destruction at the end of this frame, or after delay s.
  void destroy(SceneObject& object, float delay = 0);
  // Marks one component for destruction at the end of this frame.
  void destroy(Component& component);
  // Keeps an object (a root) across scene loads.
  void dontDestroyOnLoad(SceneObject& object);

  // First active object with the tag in scene order, or nullptr. Indexed: cost grows with the
  // number of objects carrying that tag, not with the scene.
  SceneObject* findWithTag(std::string_view tag) const;
  // Every active object with the tag, in creation order.
  std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;
  // Number of active objects with the tag.
  int countWithTag(std::string_view tag) const;
  // First active object with this name, or a path "A/B/C" from a root; nullptr when none.
  SceneObject* find(std::string_view nameOrPath) const;
  // Object by path from a root, active or not; nullptr when none.
  SceneObject* findPath(std::string_view path) const;
  // First active component of class T in scene order, or nullptr.
  template <typename T>
  T* findObjectOfType() const;
  // First component of the class in scene order (active first, else any), or nullptr.
  Component* findComponent(const ClassInfo& cls, bool activeOnly) const;
  // Every component of the class in scene order.
  std::vector<Component*> findComponents(const ClassInfo& cls, bool activeOnly) const;

  const std::vector<SceneObject*>& roots() const { return roots_; }
  // Every object, in scene order (depth first over the roots).
  std::vector<SceneObject*> allObjects() const;
  size_t objectCount() const { return objects_.size(); }

  // The scene's systems.
  template <typename T>
  T* system() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }

  // Frame phases, called by the Engine in the order of the frame.
  void runStarts();
  void runFixedUpdate();
  void runFixedSystems(float step);
  void runUpdate();
  void runAnimate(float dt);
  void runLateUpdate(float dt);
  void runGui();
  // Destroys everything marked; returns the number of objects removed.
  size_t flushDestroyed();
  // Activates every root: Awake and OnEnable in scene order (the loader calls this after filling fields).
  void activate();
  // Takes out the objects kept across loads (roots and their subtrees), leaving the rest to die
  // with this scene.
  std::vector<std::unique_ptr<SceneObject>> unload();
  // Takes in objects kept from the previous scene and activates them here.
  void adopt(std::vector<std::unique_ptr<SceneObject>> kept);
  // True once activate() ran (objects created before it wait for it).
  bool activated() const { return activated_; }

  // Runs f for a component with the error guard: an error is logged with class, method and
  // object, and swallowed so the frame goes on. Returns false when f threw.
  template <typename F>
  static bool guarded(Component& c, const char* method, F&& f) {
    try {
      f();
      return true;
    } catch (const std::exception& e) {
      reportError(c, method, e.what());
    } catch (...) {
      reportError(c, method, "unknown error");
    }
    return false;
  }
  // Logs "Class.method on Path: cause".
  static void reportError(const Component& c, const char* method, const char* cause);

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;
  void registerObject(SceneObject& o);
  void indexTag(SceneObject& o, const std::string& oldTag);
  void indexName(SceneObject& o, const std::string& oldName);
  void unindex(SceneObject& o);
  void setRoot(SceneObject& o, bool isRoot, int index = -1);
  void refreshActivation(SceneObject& o, bool parentActive);
  void componentEnabledChanged(Component& c);
  void componentAdded(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void markDestroyed(SceneObject& o);
  void rebuildLists();
  template <void (Component::*Method)()>
  void dispatch(const char* name);
  SceneObject& cloneTree(const SceneObject& original, SceneObject* parent);
  void collectDepthFirst(SceneObject& o, std::vector<SceneObject*>& out) const;

  std::string name_;
  int buildIndex_;
  bool running_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::unordered_map<SceneObject*, size_t> objectSlot_;
  std::vector<SceneObject*> roots_;
  std::unordered_map<std::string, std::vector<SceneObject*>, StringHash, std::equal_to<>> byTag_, byName_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;

  // Behaviours in scene order, rebuilt when the structure changed.
  std::vector<Component*> behaviours_;
  bool listsDirty_ = true;
  bool activated_ = false;
  int suspend_ = 0;  // while copying a tree, activation waits until its fields are set
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> startPass_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  struct TimedDestroy {
    double due;
    Ref<SceneObject> object;
  };
  std::vector<TimedDestroy> timedDestroy_;
};

template <typename T>
T* Scene::findObjectOfType() const {
  for (SceneObject* o : allObjects())
    if (o->activeInHierarchy())
      if (T* t = o->getComponent<T>(); t && t->enabled()) return t;
  return nullptr;
}

}  // namespace shift::platform

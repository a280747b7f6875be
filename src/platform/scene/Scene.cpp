/*
 * Owns a scene's objects and takes their components through awake, enable, start, the per-frame
 * calls, disable and destroy. refreshActivation is the centre: activate, createObject, adopt and
 * instantiate go through it, and it walks down the tree switching objects on or off. Activation,
 * enabling and removal set listsDirty_, and the next update call rebuilds the flat behaviour list
 * before walking it. Destruction has two steps: destroy marks and queues, and flushDestroyed later
 * runs the callbacks and frees the memory. Copies are built while suspend_ is above zero, so they
 * wake only after their fields are filled in.
 */
#include "platform/scene/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace shift::platform {

Scene::Scene(std::string name, int buildIndex, bool running)
    : name_(std::move(name)), buildIndex_(buildIndex), running_(running) {
  // A scene that is not running gets no systems, and refreshActivation keeps its objects inactive,
  // so it can hold objects without calling into their components.
  if (running_ && Engine::hasCurrent()) systems_ = Engine::current().makeSceneSystems(*this);
}

Scene::~Scene() {
  // Components may reach their systems from OnDestroy, so objects go before systems.
  if (running_) {
    // The whole scene is disabled before the first OnDestroy, so no component is torn down while
    // another is still enabled.
    for (SceneObject* o : allObjects())
      for (auto& c : o->components_) disableComponent(*c);
    for (SceneObject* o : allObjects()) {
      for (auto& s : systems_) s->objectDestroyed(*o);
      for (auto& c : o->components_)
        if (c->awoken_) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
  }
  roots_.clear();
  objects_.clear();
  systems_.clear();
}

void Scene::reportError(const Component& c, const char* method, const char* cause) {
  Log::info("{}.{} on {}: {}", c.className(), method, c.object_ ? c.object_->path() : "?", cause);
}

// --- objects -----------------------------------------------------------------------------

void Scene::registerObject(SceneObject& o) {
  // The object must already be the last entry of objects_, since its slot is taken as size minus
  // one. flushDestroyed and unload use that slot to reach it without a search.
  objectSlot_[&o] = objects_.size() - 1;
  byTag_[o.tag_].push_back(&o);
  byName_[o.name_].push_back(&o);
  listsDirty_ = true;
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *objects_.back();
  registerObject(o);
  if (parent) {
    o.transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&o.transform_);
  } else {
    roots_.push_back(&o);
  }
  // A root counts as having an active parent. Inside cloneTree the raised suspend_ keeps the
  // object inactive here whatever the parent's state.
  refreshActivation(o, parent ? parent->activeInHierarchy_ : true);
  return o;
}

void Scene::setRoot(SceneObject& o, bool isRoot, int index) {
  if (!isRoot) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
  } else {
    // A negative index appends and one past the end is clamped: with 3 roots, index 7 becomes 3.
    // There is no check for an object already listed, so a move has to remove it first.
    size_t at = index < 0 ? roots_.size() : std::min(static_cast<size_t>(index), roots_.size());
    roots_.insert(roots_.begin() + static_cast<long>(at), &o);
  }
  listsDirty_ = true;
}

// Expects o.tag_ to hold the new tag already. The object goes to the end of the new list, so it is
// found after those that had the tag before it.
void Scene::indexTag(SceneObject& o, const std::string& oldTag) {
  auto& old = byTag_[oldTag];
  old.erase(std::remove(old.begin(), old.end(), &o), old.end());
  byTag_[o.tag_].push_back(&o);
}

void Scene::indexName(SceneObject& o, const std::string& oldName) {
  auto& old = byName_[oldName];
  old.erase(std::remove(old.begin(), old.end(), &o), old.end());
  byName_[o.name_].push_back(&o);
}

void Scene::unindex(SceneObject& o) {
  auto drop = [&](auto& index, const std::string& key) {
    // A lookup with find, unlike the subscript, does not create an empty list for a key that is
    // not there.
    auto it = index.find(key);
    if (it == index.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), &o), v.end());
  };
  drop(byTag_, o.tag_);
  drop(byName_, o.name_);
}

// Destroyed objects stay indexed until flushDestroyed, hence the second test. The first match in
// index order wins, which follows registering and retagging, not the tree.
SceneObject* Scene::findWithTag(std::string_view tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (o->activeInHierarchy_ && !o->destroyed_) return o;
  return nullptr;
}

std::vector<SceneObject*> Scene::findObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return out;
  for (SceneObject* o : it->second)
    if (o->activeInHierarchy_ && !o->destroyed_) out.push_back(o);
  return out;
}

int Scene::countWithTag(std::string_view tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return 0;
  int n = 0;
  for (SceneObject* o : it->second)
    if (o->activeInHierarchy_ && !o->destroyed_) ++n;
  return n;
}

// For /A/B/C the head is A, and B/C is passed to Transform::find of each root named A in turn, so
// one root without the rest of the path does not hide another. Inactive objects are returned as
// well; find filters them out.
SceneObject* Scene::findPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (SceneObject* r : roots_) {
    if (r->name_ != head || r->destroyed_) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform_.find(path.substr(slash + 1))) return &t->object();
  }
  return nullptr;
}

SceneObject* Scene::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    SceneObject* o = findPath(nameOrPath);
    return o && o->activeInHierarchy_ ? o : nullptr;
  }
  auto it = byName_.find(nameOrPath);
  if (it == byName_.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (o->activeInHierarchy_ && !o->destroyed_) return o;
  return nullptr;
}

void Scene::collectDepthFirst(SceneObject& o, std::vector<SceneObject*>& out) const {
  out.push_back(&o);
  for (Transform* c : o.transform_.children_) collectDepthFirst(c->object(), out);
}

// Lists parents before their children. The result is a snapshot, so callbacks that create objects
// do not disturb a caller walking it.
std::vector<SceneObject*> Scene::allObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(objects_.size());
  for (SceneObject* r : roots_) collectDepthFirst(*r, out);
  return out;
}

// The first active match in tree order returns at once. The first inactive one is only remembered,
// and is returned when there is no active match and activeOnly is false.
Component* Scene::findComponent(const ClassInfo& cls, bool activeOnly) const {
  Component* inactive = nullptr;
  for (SceneObject* o : allObjects())
    for (auto& c : o->components_) {
      if (c->destroyed_ || !c->classInfo().isA(cls)) continue;
      if (c->isActiveAndEnabled()) return c.get();
      if (!inactive) inactive = c.get();
    }
  return activeOnly ? nullptr : inactive;
}

std::vector<Component*> Scene::findComponents(const ClassInfo& cls, bool activeOnly) const {
  std::vector<Component*> out;
  for (SceneObject* o : allObjects())
    for (auto& c : o->components_)
      if (!c->destroyed_ && c->classInfo().isA(cls) && (!activeOnly || c->isActiveAndEnabled()))
        out.push_back(c.get());
  return out;
}

// --- activation and the lifecycle ---------------------------------------------------------

void Scene::activate() {
  // Until this is set refreshActivation keeps objects inactive, so a scene can be filled
  // completely before its first Awake.
  activated_ = true;
  // Copy: Awake may create objects and so new roots.
  std::vector<SceneObject*> roots = roots_;
  for (SceneObject* r : roots) refreshActivation(*r, true);
}

void Scene::refreshActivation(SceneObject& o, bool parentActive) {
  bool now = parentActive && o.activeSelf_ && !o.destroyed_ && running_ && activated_ && suspend_ == 0;
  // An unchanged state ends the walk here, so the children are visited only when this object
  // really switches.
  if (now == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = now;
  listsDirty_ = true;
  for (auto& s : systems_) s->objectActivationChanged(o, now);
  // The size is read anew on each turn because Awake may add components. One that componentAdded
  // has already woken is not called twice, thanks to awoken_ and enabledCalled_.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    if (now) {
      if (!o.activeInHierarchy_) break;  // an Awake or OnEnable switched it off again
      if (!c.awoken_) {
        c.awoken_ = true;
        guarded(c, "Awake", [&] { c.Awake(); });
      }
      if (c.enabled_ && o.activeInHierarchy_) enableComponent(c);
    } else {
      disableComponent(c);
      // Routines end when the object goes inactive; disabling just the component leaves them
      // running.
      Engine::current().routines().stopOwnedBy(c);
    }
  }
  // Children follow with the state the object ended up in.
  std::vector<Transform*> children = o.transform_.children_;
  for (Transform* t : children) refreshActivation(t->object(), o.activeInHierarchy_);
}

void Scene::enableComponent(Component& c) {
  if (c.enabledCalled_) return;
  // Set before the callback, so a nested enable returns early and OnEnable and OnDisable strictly
  // alternate.
  c.enabledCalled_ = true;
  c.refreshRunnable();
  listsDirty_ = true;
  guarded(c, "OnEnable", [&] { c.OnEnable(); });
  // Start is due once in a component's life. startQueued_ keeps a component that is switched off
  // and on again before the next runStarts from being queued twice.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
  }
}

void Scene::disableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.refreshRunnable();
  listsDirty_ = true;
  guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::componentAdded(Component& c) {
  listsDirty_ = true;
  SceneObject& o = c.object();
  // On an inactive object nothing is called yet; refreshActivation wakes the component when the
  // object comes on.
  if (!o.activeInHierarchy_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    guarded(c, "Awake", [&] { c.Awake(); });
  }
  // Awake may have disabled the component or switched its object off, so both are tested after it.
  if (c.enabled_ && o.activeInHierarchy_) enableComponent(c);
}

void Scene::componentEnabledChanged(Component& c) {
  if (!c.object().activeInHierarchy_ || c.destroyed_) return;
  if (c.enabled_) {
    if (!c.awoken_) {
      c.awoken_ = true;
      guarded(c, "Awake", [&] { c.Awake(); });
    }
    enableComponent(c);
  } else {
    disableComponent(c);
  }
}

// Collects the components of active objects in tree order, cutting off the whole branch below an
// inactive one. Disabled components are listed too, and dispatch passes over them through
// runnable.
void Scene::rebuildLists() {
  behaviours_.clear();
  struct Walk {
    static void go(SceneObject& o, std::vector<Component*>& out) {
      if (!o.activeInHierarchy_) return;
      for (auto& c : o.components_)
        if (!c->destroyed_) out.push_back(c.get());
      for (Transform* t : o.transform_.children_) go(t->object(), out);
    }
  };
  for (SceneObject* r : roots_) Walk::go(*r, behaviours_);
  listsDirty_ = false;
}

template <void (Component::*Method)()>
void Scene::dispatch(const char* name) {
  // The guard sits outside the loop so the hot loop is a plain walk of virtual calls; after an
  // error the walk resumes with the next behaviour.
  const size_t n = behaviours_.size();
  // Declared outside the try so the handlers know which behaviour threw: a throw at index 2 is
  // reported for that one and the walk goes on at 3. Components added meanwhile wait for the next
  // rebuild.
  size_t i = 0;
  while (i < n) {
    try {
      for (; i < n; ++i) {
        // The raw pointer holds during the walk because destroy only marks a component;
        // flushDestroyed is what frees it.
        Component* c = behaviours_[i];
        if (c->runnable()) (c->*Method)();
      }
    } catch (const std::exception& e) {
      reportError(*behaviours_[i], name, e.what());
      ++i;
    } catch (...) {
      reportError(*behaviours_[i], name, "unknown error");
      ++i;
    }
  }
}

void Scene::runStarts() {
  if (pendingStart_.empty()) return;
  // Start may enable more behaviours; they land in pendingStart_ and run in this pass too.
  startPass_.swap(pendingStart_);
  pendingStart_.clear();
  for (size_t i = 0; i < startPass_.size(); ++i) {
    Component* c = startPass_[i].getOrNull();
    if (!c || c->started_) continue;
    if (!c->isActiveAndEnabled()) {
      c->startQueued_ = false;  // queued again when it is next enabled
      continue;
    }
    // Set before the call, so Start is not repeated if it throws or if it toggles its own
    // component.
    c->started_ = true;
    c->startQueued_ = false;
    c->refreshRunnable();
    guarded(*c, "Start", [&] { c->Start(); });
  }
  startPass_.clear();
  // Behaviours enabled by a Start are started before this returns, one level of recursion for each
  // further batch. startPass_ is already empty here, so the inner call can reuse it.
  if (!pendingStart_.empty()) runStarts();
}

void Scene::runFixedUpdate() {
  if (listsDirty_) rebuildLists();
  dispatch<&Component::FixedUpdate>("FixedUpdate");
}

void Scene::runFixedSystems(float step) {
  for (auto& s : systems_) s->fixedStep(step);
}

void Scene::runUpdate() {
  if (listsDirty_) rebuildLists();
  dispatch<&Component::Update>("Update");
}

void Scene::runAnimate(float dt) {
  for (auto& s : systems_) s->animate(dt);
}

void Scene::runLateUpdate(float dt) {
  if (listsDirty_) rebuildLists();
  dispatch<&Component::LateUpdate>("LateUpdate");
  // Systems come last so that they see what LateUpdate changed.
  for (auto& s : systems_) s->lateFrame(dt);
}

void Scene::runGui() {
  for (auto& s : systems_) s->beginGui();
  if (listsDirty_) rebuildLists();
  dispatch<&Component::OnGUI>("OnGUI");
  for (auto& s : systems_) s->endGui();
}

// --- destruction --------------------------------------------------------------------------

void Scene::markDestroyed(SceneObject& o) {
  // Marking the whole subtree hides it from lookups at once. A later destroy of a child returns
  // early, since the queue entry of its ancestor covers it.
  o.destroyed_ = true;
  for (Transform* t : o.transform_.children_) markDestroyed(t->object());
}

void Scene::destroy(SceneObject& object, float delay) {
  if (object.destroyed_) return;
  if (delay > 0) {
    // destroyed_ stays false until the time comes, so the object lives on as usual. At time 10 a
    // delay of 2.5 makes it due at 12.5.
    timedDestroy_.push_back({Engine::current().time().time + static_cast<double>(delay), &object});
    return;
  }
  markDestroyed(object);
  destroyQueue_.push_back(&object);
}

void Scene::destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  component.refreshRunnable();
  listsDirty_ = true;
  // OnDisable and OnDestroy are left to flushDestroyed, which keeps a component that destroys
  // itself alive until its own call has returned.
  destroyComponentQueue_.push_back(&component);
}

void Scene::dontDestroyOnLoad(SceneObject& object) {
  Transform& root = object.transform_.root();
  // The root carries the mark because unload looks only at roots and takes everything below them,
  // so marking a child keeps its siblings too.
  root.object().dontDestroyOnLoad_ = true;
}

// Timed entries come first, so those now due join destroyQueue_ and go in this same flush. Single
// components follow, then whole objects. The result counts freed objects, children included, but
// not single components.
size_t Scene::flushDestroyed() {
  if (!timedDestroy_.empty()) {
    double now = Engine::hasCurrent() ? Engine::current().time().time : 0;
    for (size_t i = 0; i < timedDestroy_.size();) {
      if (timedDestroy_[i].due <= now) {
        if (SceneObject* o = timedDestroy_[i].object.getOrNull()) destroy(*o);
        // The last entry fills the gap and i stays put, so the moved entry is tested next. The
        // order of timed entries is not kept.
        timedDestroy_[i] = timedDestroy_.back();
        timedDestroy_.pop_back();
      } else {
        ++i;
      }
    }
  }
  // Looped by index because an OnDestroy may queue further components, which are then handled in
  // this loop as well.
  for (size_t i = 0; i < destroyComponentQueue_.size(); ++i) {
    Component* c = destroyComponentQueue_[i].getOrNull();
    if (!c) continue;
    SceneObject& o = c->object();
    if (o.destroyed_) continue;  // goes with its object below
    disableComponent(*c);
    if (Engine::hasCurrent()) Engine::current().routines().stopOwnedBy(*c);
    if (c->awoken_) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    auto& list = o.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
  }
  destroyComponentQueue_.clear();

  size_t removed = 0;
  // Destroying may queue more (OnDestroy destroying others), so loop by index.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    SceneObject* root = destroyQueue_[i].getOrNull();
    if (!root) continue;
    std::vector<SceneObject*> subtree;
    // Collected before any callback of this root runs, and the same list then serves disabling,
    // OnDestroy and freeing.
    collectDepthFirst(*root, subtree);
    for (SceneObject* o : subtree)
      for (auto& c : o->components_) disableComponent(*c);
    for (SceneObject* o : subtree) {
      if (Engine::hasCurrent())
        for (auto& c : o->components_) Engine::current().routines().stopOwnedBy(*c);
      for (auto& s : systems_) s->objectDestroyed(*o);
      for (auto& c : o->components_)
        if (c->awoken_) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    if (Transform* p = root->transform_.parent_) {
      auto& siblings = p->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), &root->transform_), siblings.end());
    } else {
      roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
    }
    for (SceneObject* o : subtree) {
      // Has to come before the object is freed, since it reads the tag and name as keys.
      unindex(*o);
      auto it = objectSlot_.find(o);
      if (it == objectSlot_.end()) continue;
      size_t slot = it->second;
      objectSlot_.erase(it);
      // Removing slot 1 of 5 swaps the object from slot 4 into it and records 1 as its new slot.
      // The last object skips this, because the assignment would bring back the map entry just
      // erased.
      if (slot != objects_.size() - 1) {
        std::swap(objects_[slot], objects_.back());
        objectSlot_[objects_[slot].get()] = slot;
      }
      objects_.pop_back();
      ++removed;
    }
    listsDirty_ = true;
  }
  destroyQueue_.clear();
  return removed;
}

// Takes the trees of marked roots out of the scene for a later adopt. What stays behind is torn
// down by the destructor.
std::vector<std::unique_ptr<SceneObject>> Scene::unload() {
  std::vector<SceneObject*> keptRoots;
  for (SceneObject* r : roots_)
    if (r->dontDestroyOnLoad_ && !r->destroyed_) keptRoots.push_back(r);
  std::vector<SceneObject*> keptAll;
  for (SceneObject* r : keptRoots) collectDepthFirst(*r, keptAll);
  for (SceneObject* o : keptAll) {
    // Leaving this scene's systems: they see it go, the next scene's see it come.
    for (auto& c : o->components_) {
      // Kept components get OnDisable but no OnDestroy, and their routines are not stopped here.
      disableComponent(*c);
      c->startQueued_ = false;  // this scene's start queue goes with it
    }
    for (auto& s : systems_) s->objectDestroyed(*o);
    o->activeInHierarchy_ = false;
    unindex(*o);
  }
  std::vector<std::unique_ptr<SceneObject>> kept;
  for (SceneObject* o : keptAll) {
    auto it = objectSlot_.find(o);
    if (it == objectSlot_.end()) continue;
    // release leaves an empty entry behind, so the other recorded slots stay right during this
    // loop. The entries are squeezed out below and the slots then numbered afresh.
    kept.emplace_back(objects_[it->second].release());
    objectSlot_.erase(it);
  }
  for (SceneObject* r : keptRoots) roots_.erase(std::remove(roots_.begin(), roots_.end(), r), roots_.end());
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  objectSlot_.clear();
  for (size_t i = 0; i < objects_.size(); ++i) objectSlot_[objects_[i].get()] = i;
  return kept;
}

void Scene::adopt(std::vector<std::unique_ptr<SceneObject>> kept) {
  std::vector<SceneObject*> keptRoots;
  for (auto& o : kept) {
    o->scene_ = this;
    // Starts from inactive so that refreshActivation sees a change and calls OnEnable in this
    // scene. Awake is not repeated for components that have had it.
    o->activeInHierarchy_ = false;
    if (!o->transform_.parent_) keptRoots.push_back(o.get());
    objects_.push_back(std::move(o));
    registerObject(*objects_.back());
  }
  // Roots are activated only after every kept object is registered, so no callback runs while the
  // scene holds just some of them.
  for (SceneObject* r : keptRoots) {
    roots_.push_back(r);
    refreshActivation(*r, true);
  }
}

// --- copies ---------------------------------------------------------------------------------

namespace {
// Maps originals to their copies. cloneObjects fills it, and remap reads it once the whole tree
// exists.
struct CloneMap {
  std::unordered_map<const SceneObject*, SceneObject*> objects;
  std::unordered_map<const Component*, Component*> components;

  // Points links inside the cloned tree at the copies and leaves links to the outside alone. If A
  // has child B and a field on A lists B and an unrelated C, the copy lists the new B and the same
  // C.
  Value remap(const Value& v) const {
    if (v.is<ObjectLink>()) {
      ObjectLink l = v.as<ObjectLink>();
      if (auto it = objects.find(l.object); it != objects.end()) l.object = it->second;
      if (auto it = components.find(l.component); it != components.end()) l.component = it->second;
      return Value(l);
    }
    if (v.is<BindingValue>()) {
      BindingValue b = v.as<BindingValue>();
      // The target is wrapped in a Value to reuse the link case above; the rest of the binding is
      // copied unchanged.
      b.target = remap(Value(b.target)).as<ObjectLink>();
      return Value(b);
    }
    if (v.is<ValueList>()) {
      ValueList out;
      for (const Value& e : v.as<ValueList>()) out.push_back(remap(e));
      return Value(std::move(out));
    }
    return v;
  }
};

// Copies structure only: objects, transforms and components, parents before children. Field values
// follow in cloneTree.
void cloneObjects(Scene& scene, const SceneObject& src, SceneObject* parent, CloneMap& map) {
  SceneObject& dst = scene.createObject(src.name(), parent);
  dst.setTag(src.tag());
  dst.setLayer(src.layer());
  dst.setActive(src.activeSelf());
  dst.transform().setLocalPosition(src.transform().localPosition());
  dst.transform().setLocalRotation(src.transform().localRotation());
  dst.transform().setLocalScale(src.transform().localScale());
  map.objects[&src] = &dst;
  for (auto& c : src.components()) {
    auto copy = c->classInfo().create();
    if (!copy) {
      Log::info("{}: component {} cannot be copied (no factory)", src.path(), c->className());
      continue;
    }
    copy->setEnabled(c->enabled());
    map.components[c.get()] = &dst.addComponent(std::move(copy));
  }
  for (Transform* child : src.transform().children()) cloneObjects(scene, child->object(), &dst, map);
}
}  // namespace

SceneObject& Scene::cloneTree(const SceneObject& original, SceneObject* parent) {
  CloneMap map;
  // Keeps the copies inactive while they are incomplete, so Awake cannot see unset fields.
  ++suspend_;
  cloneObjects(*this, original, parent, map);
  // A second pass is needed because a field may link to a component created later in the tree, and
  // remap can replace only what is already in the map.
  for (auto& [src, dst] : map.components)
    for (const FieldInfo* f : src->classInfo().allFields()) {
      if (!f->editable) continue;
      try {
        // A field that throws is logged and keeps the value its factory gave it, while the
        // remaining fields are still copied.
        f->set(*dst, map.remap(f->get(*src)));
      } catch (const std::exception& e) {
        Log::info("{}: copying field {}.{} failed: {}", original.path(), src->className(), f->name, e.what());
      }
    }
  --suspend_;
  SceneObject& root = *map.objects.at(&original);
  return root;
}

SceneObject& Scene::instantiate(const SceneObject& original, SceneObject* parent) {
  SceneObject& root = cloneTree(original, parent);
  root.setName(original.name() + "(Clone)");
  // suspend_ is back to its earlier value here, so this call can wake the finished copy.
  refreshActivation(root, parent ? parent->activeInHierarchy_ : true);
  return root;
}

SceneObject& Scene::instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
  SceneObject& root = cloneTree(original, parent);
  root.setName(original.name() + "(Clone)");
  // Placed before activation, so Awake and OnEnable already see the requested position and
  // rotation.
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  refreshActivation(root, parent ? parent->activeInHierarchy_ : true);
  return root;
}

SceneObject& Scene::instantiate(const TemplateRef& tmpl, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
  return instantiate(tmpl.get().root(), position, rotation, parent);
}

}  // namespace shift::platform

/*
 * Implements components and the objects that own them, leaving lifecycle decisions to the scene.
 * Changes to names, tags, active and enabled flags and component lists are stored here first and
 * then reported to the Scene, which brings its indexes and callbacks into line. Calls by name go
 * through the class's method table, either at once or through the current engine's scheduler, and
 * the argument type is checked before anything is run or queued.
 */
#include "platform/scene/Object.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

ClassInfo& Component::staticClass() {
  // A function-local static is built on first use, so registration code running before main can
  // ask for it in any order.
  static ClassInfo info("Component", nullptr);
  return info;
}

// Behaviour registers by hand: the registration helpers (reflect/Reflect.h) build on the scene.
ClassInfo& Behaviour::staticClass() {
  static ClassInfo info("Behaviour", &Super::staticClass());
  return info;
}

namespace {
[[maybe_unused]] const bool behaviourRegistered = [] {
  ClassInfo& info = Behaviour::staticClass();
  info.setFactory([] { return std::unique_ptr<Component>(new Behaviour()); });
  Registry::add(info);
  return true;
}();
}  // namespace

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before attach there is no object to report to, so only the flag is kept.
  if (object_) object_->scene().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy_;
}

namespace {
const MethodInfo& methodOrThrow(const Component& c, std::string_view name, ArgType arg) {
  const MethodInfo* m = c.classInfo().findMethod(name);
  if (!m) throw UnknownName(fmt::format("{} has no method {} to call by name", c.className(), name));
  if (m->arg != arg)
    throw UnknownName(fmt::format("{}.{} takes {}, not {}", c.className(), name, argTypeName(m->arg),
                                  argTypeName(arg)));
  return *m;
}
}  // namespace

void Component::Invoke(std::string_view method, float delay, Arg arg) {
  // The method is looked up now, so a wrong name or argument type throws here and not when the
  // call falls due.
  const MethodInfo& m = methodOrThrow(*this, method, argTypeOf(arg));
  Engine& e = Engine::current();
  e.scheduler().schedule(*this, m, e.time().time + static_cast<double>(std::max(0.0f, delay)),
                         std::move(arg));
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  const MethodInfo& m = methodOrThrow(*this, method, ArgType::None);
  Engine& e = Engine::current();
  // The floor of 0.001 s keeps a zero or negative rate from producing repeats that never move
  // forward in time.
  e.scheduler().schedule(*this, m, e.time().time + static_cast<double>(std::max(0.0f, delay)), {},
                         std::max(rate, 0.001f));
}

void Component::CancelInvoke(std::string_view method) {
  Engine::current().scheduler().cancel(*this, method);
}

bool Component::IsInvoking(std::string_view method) const {
  return Engine::current().scheduler().pending(*this, method);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return Engine::current().routines().start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { Engine::current().routines().stop(handle); }

void Component::StopAllCoroutines() { Engine::current().routines().stopOwnedBy(*this); }

void Component::callMethod(std::string_view method, const Arg& arg) {
  const MethodInfo& m = methodOrThrow(*this, method, argTypeOf(arg));
  m.invoke(*this, arg);
}

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setName(std::string name) {
  std::string old = std::move(name_);
  name_ = std::move(name);
  scene_->indexName(*this, old);
}

void SceneObject::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  scene_->indexTag(*this, old);
}

void SceneObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform_.parent();
  // A root has no parent to switch it off, so it counts as being under an active one.
  scene_->refreshActivation(*this, p ? p->object().activeInHierarchy() : true);
}

std::string SceneObject::path() const {
  std::string out = name_;
  // Walks upward and prepends: Hand under Arm under Body goes "Hand", "Arm/Hand", "Body/Arm/Hand".
  for (const Transform* p = transform_.parent(); p; p = p->parent()) out = p->object().name() + "/" + out;
  return out;
}

Component* SceneObject::getComponent(const ClassInfo& cls) const {
  for (auto& c : components_)
    if (!c->destroyed_ && c->classInfo().isA(cls)) return c.get();
  return nullptr;
}

Component& SceneObject::attach(std::unique_ptr<Component> c) {
  // Set before componentAdded, since Awake and OnEnable may run inside that call and use object().
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  scene_->componentAdded(ref);
  return ref;
}

int SceneObject::sendMessage(std::string_view method, const Arg& arg) {
  int received = 0;
  // Index loop: a receiver may add components while we walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    // Held as a raw pointer because growth of components_ moves the unique_ptrs while the
    // component itself stays put.
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    const MethodInfo* m = c->classInfo().findMethod(method);
    if (!m) continue;
    // Unlike in callMethod, a type mismatch is reported and skipped, so the other components still
    // get the message.
    if (m->arg != argTypeOf(arg)) {
      Scene::reportError(*c, "SendMessage",
                         fmt::format("{}.{} takes {}, not {}", c->className(), method,
                                     argTypeName(m->arg), argTypeName(argTypeOf(arg)))
                             .c_str());
      continue;
    }
    // Counted before the call, so a receiver that throws still counts.
    ++received;
    Scene::guarded(*c, m->name.c_str(), [&] { m->invoke(*c, arg); });
  }
  return received;
}

void SceneObject::throwMissingComponent(const std::string& className) const {
  throw MissingReference(path() + " has no " + className);
}

}  // namespace shift::platform

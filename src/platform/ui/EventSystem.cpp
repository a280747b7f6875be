/*
 * Ties an event system to its scene's UiSystem and answers pointer questions through it. Enabling
 * adds the component there and disabling removes it, while current() asks the active scene's
 * UiSystem for its event system. The hit test belongs to UiSystem: raycast() turns the graphic it
 * returns into that graphic's object, and isPointerOverGameObject() builds on raycast().
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace shift::platform {

SHIFT_REGISTER(EventSystem) {
  r.field<&EventSystem::dragThreshold>("dragThreshold");
  r.field<&EventSystem::focusOnlyWhilePaused>("focusOnlyWhilePaused");
}

SHIFT_REGISTER(StandaloneInputModule) { r.field<&StandaloneInputModule::forceModuleActive>("forceModuleActive"); }

EventSystem* EventSystem::current() {
  if (!Engine::hasCurrent()) return nullptr;
  UiSystem* ui = Engine::current().activeScene().system<UiSystem>();
  return ui ? ui->eventSystem() : nullptr;
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
  // Every negative id is looked up as finger 0, so -1 and 0 give the same answer.
  const Touch* t = Input::findTouch(pointerId < 0 ? 0 : pointerId);
  // A touch that has ended or been cancelled counts as over nothing, even if its last position
  // lies on a target.
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
  return raycast(t->position) != nullptr;
}

SceneObject* EventSystem::raycast(Vec2 screen) const {
  UiSystem* ui = object().scene().system<UiSystem>();
  Graphic* g = ui ? ui->raycast(screen) : nullptr;
  return g ? &g->object() : nullptr;
}

bool EventSystem::hasActiveModule() const {
  // A plain loop: getComponents would allocate on every frame's routing.
  for (auto& c : object().components()) {
    auto* m = componentAs<StandaloneInputModule>(c.get());
    if (m && m->isActiveAndEnabled() && m->isModuleActive()) return true;
  }
  return false;
}

void EventSystem::OnEnable() {
  if (auto* ui = object().scene().system<UiSystem>()) ui->addEventSystem(*this);
}

void EventSystem::OnDisable() {
  if (auto* ui = object().scene().system<UiSystem>()) ui->removeEventSystem(*this);
}

bool StandaloneInputModule::isModuleActive() const { return forceModuleActive || Input::pointerPresent(); }

}  // namespace shift::platform

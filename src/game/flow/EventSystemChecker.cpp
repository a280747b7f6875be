#include "game/flow/EventSystemChecker.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"

namespace shift::game {
namespace {

using platform::Scene;
using platform::SceneManager;

// The load hook lives in the scene manager and cannot be taken out again, so it holds no
// checker: it looks for one in each loaded scene. The token it holds dies with the manager,
// which tells a new manager at a reused address from the old one.
struct HookToken {};
std::vector<std::pair<const SceneManager*, std::weak_ptr<HookToken>>> gHooked;

void checkLoadedScene(Scene& scene) {
  if (!scene.findComponents(EventSystemChecker::staticClass(), true).empty())
    EventSystemChecker::ensureEventSystem(scene);
}

void hookInto(SceneManager& scenes) {
  std::erase_if(gHooked, [](const auto& entry) { return entry.second.expired(); });
  for (const auto& entry : gHooked)
    if (entry.first == &scenes) return;
  auto token = std::make_shared<HookToken>();
  gHooked.emplace_back(&scenes, token);
  scenes.addLoadedHook([token](Scene& scene) { checkLoadedScene(scene); });
}

}  // namespace

SHIFT_REGISTER(EventSystemChecker) {}

void EventSystemChecker::Awake() {
  if (platform::Engine::hasCurrent()) hookInto(platform::Engine::current().scenes());
}

// A scene built by hand, without a load, gets its check here; after a load the hook has already
// made one, so this finds it and does nothing.
void EventSystemChecker::Start() { ensureEventSystem(object().scene()); }

platform::SceneObject* EventSystemChecker::ensureEventSystem(Scene& scene) {
  if (!scene.findComponents(platform::EventSystem::staticClass(), true).empty()) return nullptr;
  platform::SceneObject& o = scene.createObject("EventSystem");
  o.addComponent<platform::EventSystem>();
  o.addComponent<platform::StandaloneInputModule>().forceModuleActive = true;
  platform::Log::info("EventSystemChecker: scene '{}' had no event system; made one", scene.name());
  return &o;
}

}  // namespace shift::game

/*
 * Diverts the package AI's target updates to a component on the AI's own object. One static
 * function serves all AIs: it looks up the hook beside the calling AI, which handles a death once
 * and tells the AI whether to skip its own choice.
 */
#include "game/missions/HumanoidDeathHook.h"

#include "game/state/CalledNames.h"
#include "game/state/SavedKeys.h"
#include "platform/core/Log.h"
#include "platform/kit/HumanoidEnemyAI.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(HumanoidDeathHook) { r.field<&HumanoidDeathHook::deathHandled>("deathHandled", Access::ReadOnly); }

void HumanoidDeathHook::Awake() { install(); }

void HumanoidDeathHook::install() { platform::HumanoidEnemyAI::targetUpdateHook = &HumanoidDeathHook::dispatch; }

bool HumanoidDeathHook::dispatch(platform::HumanoidEnemyAI& ai) {
  auto* hook = ai.object().getComponent<HumanoidDeathHook>();
  // A missing or disabled hook yields false, so the AI then chooses targets even at zero health.
  return hook && hook->enabled() && hook->OnTargetUpdate(ai);
}

bool HumanoidDeathHook::OnTargetUpdate(platform::HumanoidEnemyAI& ai) {
  if (ai.currentHealth > 0) {
    deathHandled = false;
    return false;
  }
  if (!deathHandled) {
    // Marked before the steps: the AI calls this at every update while it lies dead, and one
    // death must count once even when a step fails part-way.
    deathHandled = true;
    onDeath(ai);
  }
  // True on every update while dead, not just the first, so no new target is picked after onDeath
  // clears it.
  return true;
}

void HumanoidDeathHook::onDeath(platform::HumanoidEnemyAI& ai) {
  platform::Store& store = platform::Engine::current().store();
  const int n = store.getInt(keys::EnemiesCount);
  platform::Transform* up = ai.transform().parent();
  // Going through Ref turns a missing parent into a failure at get(), before the count is saved.
  platform::SceneObject& parent = platform::Ref<platform::SceneObject>(up ? &up->object() : nullptr).get();
  parent.transform().getChild(kRevealedChild).object().setActive(true);
  platform::Log::info("Die{}", n + 1);
  // With 2 saved, logs "Die3" and stores 3.
  store.setInt(keys::EnemiesCount, n + 1);
  ai.setDestination(ai.transform().position());
  if (platform::SceneObject* screen = ai.objectivescren.getOrNull()) screen->setActive(true);
  ai.currentTarget = nullptr;
  platform::MinimapMarker::destroyNamed(ai.object().scene(), names::ObjectiveMarker);
}

}  // namespace shift::game

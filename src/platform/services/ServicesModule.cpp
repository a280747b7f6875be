/*
 * Ties the services to the engine's frame: attaching registers one shared module, whose frame step
 * then advances advertising and collects finished openers.
 */
#include "platform/services/ServicesModule.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/Advertising.h"
#include "platform/services/Application.h"
#include "platform/services/ProcessLauncher.h"

namespace shift::platform {
namespace {

const Engine* gAttached = nullptr;

}  // namespace

ServicesModule& ServicesModule::instance() {
  static ServicesModule module;
  return module;
}

void ServicesModule::attach(Engine& engine) {
  // The pointer is only compared, so attaching the same engine again keeps its advertising state.
  if (gAttached != &engine) AdvertisingService::instance().reset();
  gAttached = &engine;
  // Removing first keeps a second attach from adding a second copy.
  engine.removeModule(instance());
  engine.addModule(instance());
}

void ServicesModule::beginFrame() {
  // Unscaled time keeps advertising independent of the game's time scale.
  AdvertisingService::instance().advance(Engine::current().time().unscaledDeltaTime);
  Application::launcher().reap();
}

}  // namespace shift::platform

#include "platform/input/InputModule.h"

#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace shift::platform {
namespace {

std::vector<InputModule::Step>& steps() {
  static std::vector<InputModule::Step> list;
  return list;
}

const Engine* gAttached = nullptr;

// Scenes are created once an engine runs; that is the moment to join it.
[[maybe_unused]] const bool kRegistered = SceneSystems::add(-1000, [](Scene&) -> std::unique_ptr<SceneSystem> {
  if (Engine::hasCurrent()) InputModule::attach(Engine::current());
  return nullptr;
});

}  // namespace

InputModule& InputModule::instance() {
  static InputModule module;
  return module;
}

void InputModule::attach(Engine& engine) {
  if (gAttached != &engine) Input::reset();
  gAttached = &engine;
  // Removing first keeps a second attach from adding a second copy.
  engine.removeModule(instance());
  engine.addModule(instance());
}

bool InputModule::addStep(Step step) {
  steps().push_back(step);
  return true;
}

void InputModule::beginFrame() {
  Input::beginFrame(Engine::current().time().unscaledDeltaTime);
  for (Step s : steps()) s();
}

}  // namespace shift::platform

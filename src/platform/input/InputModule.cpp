#include "platform/input/InputModule.h"

#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace shift::platform {
namespace {

const Engine* gAttached = nullptr;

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

void InputModule::beginFrame() {
  Input::beginFrame(Engine::current().time().unscaledDeltaTime);
}

}  // namespace shift::platform

#pragma once
// The user interface's part of the frame's input step: right after InputModule has made this
// frame's input state, it sends the touches to the pointer handlers of the active scene's UI
// (UiSystem::routePointers). FrameOrder adds it to the engine.
#include "platform/scene/SceneSystem.h"

namespace shift::platform {

class Engine;

class PointerRouting : public EngineModule {
 public:
  // The one module.
  static PointerRouting& instance();
  // Adds the module to engine exactly once.
  static void attach(Engine& engine);

  // Routes this frame's touches in the active scene; does nothing without a UI system.
  void beginFrame() override;

 private:
  PointerRouting() = default;
};

}  // namespace shift::platform

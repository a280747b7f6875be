#pragma once
// The input step of the frame. InputModule is the engine module that turns the device reports
// into this frame's Input state; FrameOrder adds it first, so the modules after it (the user
// interface's pointer routing) read this frame's input.
#include "platform/scene/SceneSystem.h"

namespace shift::platform {

class Engine;

class InputModule : public EngineModule {
 public:
  // The one module.
  static InputModule& instance();
  // Makes sure the module is added to engine exactly once; a new engine starts with fresh input.
  static void attach(Engine& engine);

  // Input::beginFrame with the frame's real time.
  void beginFrame() override;

 private:
  InputModule() = default;
};

}  // namespace shift::platform

#pragma once
// The services' step of the frame: at the start of each frame it delivers advertising results
// asked for in earlier frames, runs the sponsor card's countdown by real time and collects
// finished opener programs. FrameOrder adds it after the input; a new engine starts with a
// fresh advertising state (policy and interactive mode stay).
#include "platform/scene/SceneSystem.h"

namespace shift::platform {

class Engine;

class ServicesModule : public EngineModule {
 public:
  // The one module.
  static ServicesModule& instance();
  // Adds the module to engine exactly once.
  static void attach(Engine& engine);

  void beginFrame() override;

 private:
  ServicesModule() = default;
};

}  // namespace shift::platform

#pragma once
// The input step of the frame. InputModule is the engine module that turns the
// device reports into this frame's Input state and then runs the steps that
// consume it at once (the user interface's pointer routing). It attaches itself
// to the running engine whenever a scene is created, so every engine that plays
// a scene reads input without further set-up.
#include "platform/scene/SceneSystem.h"

namespace shift::platform {

class Engine;

class InputModule : public EngineModule {
 public:
  using Step = void (*)();
  // The one module.
  static InputModule& instance();
  // Makes sure the module is added to engine exactly once; a new engine starts with fresh input.
  static void attach(Engine& engine);
  // Adds a step run right after the input state is updated, in order of adding. Returns true
  // (for static registrars).
  static bool addStep(Step step);

  // Input::beginFrame with the frame's real time, then the steps.
  void beginFrame() override;

 private:
  InputModule() = default;
};

}  // namespace shift::platform

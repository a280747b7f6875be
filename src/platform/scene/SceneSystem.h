#pragma once
// Per-scene systems (physics world, animation, UI, audio state...) and process-wide engine
// modules plug into the frame loop here without the core knowing them. Which ones run, and in
// what order, is the host's choice: platform/setup/FrameOrder.h composes the game's frame.
#include <memory>
#include <vector>

namespace shift::platform {

class Scene;
class SceneObject;
class Component;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // After every behaviour's FixedUpdate in a fixed step (vehicle input, character moves,
  // the simulation step and its events live here).
  virtual void fixedStep(float /*step*/) {}
  // After Update, delayed calls and routines, before LateUpdate.
  virtual void animate(float /*dt*/) {}
  // After LateUpdate, before the immediate-mode GUI.
  virtual void lateFrame(float /*dt*/) {}
  // Around the OnGUI calls.
  virtual void beginGui() {}
  virtual void endGui() {}
  // An object is about to be destroyed (its components still exist).
  virtual void objectDestroyed(SceneObject& /*object*/) {}
  // An object went inactive or active in the hierarchy.
  virtual void objectActivationChanged(SceneObject& /*object*/, bool /*active*/) {}
};

// Makes the systems of one running scene, in the order every hook runs them.
using SceneSystemsMaker = std::vector<std::unique_ptr<SceneSystem>> (*)(Scene& scene);

// A process-wide module (input, audio device state...) with hooks on the whole frame.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // Step 2 of the frame: take this frame's device input.
  virtual void beginFrame() {}
  // Last step of the frame.
  virtual void endFrame() {}
};

}  // namespace shift::platform

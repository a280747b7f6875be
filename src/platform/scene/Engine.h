#pragma once
// The engine: time, scenes, delayed calls, routines and the saved store, and the frame:
//
//  1. apply a requested scene load, run the loaded hooks
//  2. input (engine modules)
//  3. Start for behaviours that have not started
//  4. fixed steps of 0.02 s while the scaled-time accumulator holds one (at most 8):
//     FixedUpdate, then the scene systems (vehicles, characters, simulation, contacts)
//  5. Update, in scene order
//  6. due delayed calls (by due time, then order), then due routines
//  7. animation, then LateUpdate
//  8. immediate-mode GUI
//  9. destruction of marked objects, the store's commit, modules' end of frame
//
// An engine runs no systems and no modules until its host composes it; the game's frame, with
// every system and module in each step, is platform/setup/FrameOrder.h.
#include <memory>
#include <vector>

#include "platform/scene/Routine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneSystem.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/Time.h"

namespace shift::platform {

class Store;
class Scene;

class Engine {
 public:
  // Creates an engine and makes it the current one (the previous current is restored on destruction).
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine; aborts with a message when there is none.
  static Engine& current();
  static bool hasCurrent();

  TimeState& time() { return time_; }
  SceneManager& scenes() { return scenes_; }
  Scene& activeScene() { return scenes_.activeScene(); }
  Scheduler& scheduler() { return scheduler_; }
  Routines& routines() { return routines_; }
  // The saved store (an in-memory one until setStore).
  Store& store() { return *store_; }
  // Uses store (owned by the caller) from now on; nullptr goes back to the in-memory store.
  void setStore(Store* store);

  // Adds a process-wide module (not owned); modules run in the order they were added.
  void addModule(EngineModule& module);
  void removeModule(EngineModule& module);
  // Every running scene made from now on gets the systems `make` returns; nullptr: none.
  void setSceneSystems(SceneSystemsMaker make) { makeSystems_ = make; }
  // The systems for a new running scene (none until setSceneSystems).
  std::vector<std::unique_ptr<SceneSystem>> makeSceneSystems(Scene& scene) const;

  // Runs one frame of realDt seconds (capped at 1/3 s).
  void frame(double realDt);
  // Asks the frame loop to end after this frame.
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

 private:
  TimeState time_;
  SceneManager scenes_;
  Scheduler scheduler_;
  Routines routines_;
  std::unique_ptr<Store> ownStore_;
  Store* store_;
  std::vector<EngineModule*> modules_;
  SceneSystemsMaker makeSystems_ = nullptr;
  Engine* previous_;
  bool quit_ = false;
  bool warnedDroppedSteps_ = false;
  double realStart_ = 0;
};

}  // namespace shift::platform

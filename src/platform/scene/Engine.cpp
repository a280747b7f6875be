/*
 * Drives the game one frame at a time and supplies the clock behind the Time functions. frame()
 * advances the clock, then takes the active scene through its stages in a fixed order, with
 * modules called before the starts and again at the end. The current engine is a global that the
 * constructor replaces and the destructor restores, so nested engines must be destroyed in reverse
 * order of creation.
 */
#include "platform/scene/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"

namespace shift::platform {
namespace {
Engine* gCurrent = nullptr;
constexpr double kMaxFrameTime = 1.0 / 3.0;
}  // namespace

// store_ takes its value from ownStore_, which works because ownStore_ is declared first.
Engine::Engine() : ownStore_(std::make_unique<MemoryStore>()), store_(ownStore_.get()), previous_(gCurrent) {
  gCurrent = this;
  realStart_ = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count()) * 1e-6;
}

Engine::~Engine() {
  // Scenes and routines reach the engine while they go down.
  routines_.clear();
  scheduler_.clear();
  scenes_.setActiveScene(nullptr);
  gCurrent = previous_;
}

Engine& Engine::current() {
  if (!gCurrent) {
    std::fprintf(stderr, "no engine is running\n");
    std::abort();
  }
  return *gCurrent;
}

bool Engine::hasCurrent() { return gCurrent != nullptr; }

void Engine::setStore(Store* store) { store_ = store ? store : ownStore_.get(); }

void Engine::addModule(EngineModule& module) { modules_.push_back(&module); }

std::vector<std::unique_ptr<SceneSystem>> Engine::makeSceneSystems(Scene& scene) const {
  if (!makeSystems_) return {};
  return makeSystems_(scene);
}

// Erases every entry for the module. frame() walks modules_ directly, so modules must not be added
// or removed from beginFrame or endFrame.
void Engine::removeModule(EngineModule& module) {
  modules_.erase(std::remove(modules_.begin(), modules_.end(), &module), modules_.end());
}

void Engine::frame(double realDt) {
  TimeState& t = time_;
  // A negative step counts as 0 and a long stall as 1/3 s, in scaled and unscaled time alike.
  double dt = std::clamp(realDt, 0.0, kMaxFrameTime);
  ++t.frameCount;
  t.unscaledDeltaTime = static_cast<float>(dt);
  t.unscaledTime += dt;
  // The scale stays what the game set; an interruption only keeps this frame's step at 0.
  double scaled = t.interrupted ? 0.0 : dt * static_cast<double>(std::max(0.0f, t.timeScale));
  t.deltaTime = static_cast<float>(scaled);
  t.time += scaled;

  // 1. scene switch
  scenes_.applyPending();
  Scene& scene = scenes_.activeScene();
  // 2. input
  for (EngineModule* m : modules_) m->beginFrame();
  // 3. starts
  scene.runStarts();
  // 4. fixed steps
  t.fixedAccumulator += scaled;
  const double step = t.fixedDeltaTime;
  int steps = 0;
  // The tolerance lets in a step that rounding left a hair short; the subtraction may then go just
  // below 0, which is cleared after the loop.
  while (t.fixedAccumulator >= step - 1e-9) {
    // At time scale 1, a 1/3 s frame holds sixteen 0.02 s steps; with a limit of 8, 0.16 s is
    // simulated and the remaining 0.173 s is discarded, so no backlog carries into the next frame.
    if (steps == t.maxFixedStepsPerFrame) {
      if (!warnedDroppedSteps_) {
        Log::info("frame too long: dropped {:.3f} s of fixed steps beyond {} per frame", t.fixedAccumulator,
                  t.maxFixedStepsPerFrame);
        warnedDroppedSteps_ = true;
      }
      t.fixedAccumulator = 0;
      break;
    }
    t.fixedAccumulator -= step;
    t.fixedTime += step;
    t.inFixedStep = true;
    scene.runFixedUpdate();
    scene.runFixedSystems(static_cast<float>(step));
    t.inFixedStep = false;
    ++steps;
    // Lets behaviours added during this step start before the next step or Update.
    scene.runStarts();
  }
  if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;
  // 5. update
  scene.runStarts();
  scene.runUpdate();
  // 6. delayed calls, then routines
  scheduler_.runDue(t.time);
  routines_.runDue();
  // 7. animation, late update
  scene.runAnimate(t.deltaTime);
  scene.runLateUpdate(t.deltaTime);
  // 8. immediate-mode GUI
  scene.runGui();
  // 9. end of frame
  scene.flushDestroyed();
  // Follows destruction, so store writes made in OnDestroy come before this commit.
  store_->commitFrame();
  for (EngineModule* m : modules_) m->endFrame();
}

TimeState& currentTime() { return Engine::current().time(); }

float Time::deltaTime() {
  const TimeState& t = currentTime();
  // Inside FixedUpdate callers get the fixed step, so the same movement code works in both kinds
  // of update.
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return currentTime().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return currentTime().fixedDeltaTime; }
float Time::time() {
  const TimeState& t = currentTime();
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
double Time::timeAsDouble() { return currentTime().time; }
float Time::unscaledTime() { return static_cast<float>(currentTime().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(currentTime().unscaledTime); }
float Time::timeScale() { return currentTime().timeScale; }
void Time::setTimeScale(float scale) { currentTime().timeScale = std::max(0.0f, scale); }
long Time::frameCount() { return currentTime().frameCount; }

}  // namespace shift::platform

#pragma once
// The gameplay scene loaded from the real content with one level running, for the benchmarks
// that time whole frames of a level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/flow/LevelSelectionManager.h"
#include "platform/content/ContentSource.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/setup/FrameOrder.h"

namespace shift::bench {

constexpr double kGameplayFrame = 1.0 / 60;

class GameplayLevel {
 public:
  // SHIFT_BENCH_CONTENT points at another content folder (a checkout's, say).
  GameplayLevel() : source_(contentDir()) { platform::FrameOrder::compose(engine_); }

  // Opens the content and loads the gameplay scene with `level` chosen; on failure marks the
  // benchmark skipped with the reason and returns false.
  bool load(benchmark::State& state, int level) {
    platform::Log::setConsole(false);
    platform::Input::reset();
    std::vector<std::string> errors;
    if (!source_.open(errors)) {
      state.SkipWithError(errors.empty() ? "the content does not open" : errors.front().c_str());
      return false;
    }
    source_.attach(engine_.scenes());
    game::LevelSelectionManager::levelnumber = level;
    if (!engine_.scenes().loadNow("Gameplay")) {
      state.SkipWithError("the gameplay scene does not load");
      return false;
    }
    return true;
  }

  // Runs n frames of 1/60 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_.frame(kGameplayFrame);
  }

  platform::Engine& engine() { return engine_; }
  platform::Scene& scene() { return engine_.activeScene(); }

 private:
  static std::string contentDir() {
    const char* other = std::getenv("SHIFT_BENCH_CONTENT");
    return other ? std::string(other) : std::string(SHIFT_SOURCE_DIR) + "/content";
  }

  // Declared first so it outlives the engine: the scene's objects hold templates of its library.
  platform::ContentSource source_;
  platform::Engine engine_;
};

}  // namespace shift::bench

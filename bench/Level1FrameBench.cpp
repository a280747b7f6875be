// One full engine frame of level 1 at its busiest: the gameplay scene loaded from the real
// content, the robot walked up into the three enemy robots in the square and pressing on into
// the one ahead, the robot the spawner sent standing by, the timer counting and the city's
// physics, animation, interface and minimap running. Headless: the frame is everything the
// engine does (input, behaviours, fixed steps, animation, cameras, GUI state, end of frame);
// drawing is the renderer's and is not part of it.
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

namespace shift::bench {
using namespace shift::platform;

namespace {

constexpr double kFrame = 1.0 / 60;
// The enemies reach the robot after about 6 s of walking; the spawner's first robot comes at 10 s.
constexpr int kFramesToTheFight = 11 * 60;

}  // namespace

void BM_Level1Frame(benchmark::State& state) {
  Log::setConsole(false);
  Input::reset();
  // The content outlives the engine: the scene's objects hold templates of its library.
  // SHIFT_BENCH_CONTENT points at another content folder (a checkout's, say).
  const char* other = std::getenv("SHIFT_BENCH_CONTENT");
  ContentSource source(other ? std::string(other) : std::string(SHIFT_SOURCE_DIR) + "/content");
  Engine engine;
  std::vector<std::string> errors;
  if (!source.open(errors)) {
    state.SkipWithError(errors.empty() ? "the content does not open" : errors.front().c_str());
    return;
  }
  source.attach(engine.scenes());
  game::LevelSelectionManager::levelnumber = 1;
  if (!engine.scenes().loadNow("Gameplay")) {
    state.SkipWithError("the gameplay scene does not load");
    return;
  }
  // Walk north into the square and keep walking: the robot leans on the enemy ahead.
  InputFeed::key(KeyCode::W, true);
  for (int i = 0; i < kFramesToTheFight; ++i) engine.frame(kFrame);
  const int enemies = engine.activeScene().countWithTag("Enemy");

  for (auto _ : state) engine.frame(kFrame);

  // Input is left as it is: the scene's controls let go of their virtual axes as the engine goes.
  InputFeed::key(KeyCode::W, false);
  state.counters["enemies"] = enemies;
  state.counters["objects"] = static_cast<double>(engine.activeScene().objectCount());
}
// A fixed count keeps every measured frame inside the level's six minutes.
BENCHMARK(BM_Level1Frame)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace shift::bench

// One full engine frame of level 1 at its busiest: the gameplay scene loaded from the real
// content, the robot walked up into the three enemy robots in the square and pressing on into
// the one ahead, the robot the spawner sent standing by, the timer counting and the city's
// physics, animation, interface and minimap running. Headless: the frame is everything the
// engine does (input, behaviours, fixed steps, animation, cameras, GUI state, end of frame);
// drawing is the renderer's and is not part of it. The robot's health is topped up between frames
// (outside the timing): the enemies hit back, and a knock-out would end the fight under the loss card.
#include "GameplayLevel.h"
#include "platform/input/Input.h"
#include "platform/kit/CharacterBase.h"

namespace shift::bench {
using namespace shift::platform;

namespace {

// The enemies reach the robot after about 6 s of walking; the spawner's first robot comes at 10 s.
constexpr int kFramesToTheFight = 11 * 60;

}  // namespace

void BM_Level1Frame(benchmark::State& state) {
  GameplayLevel level;
  if (!level.load(state, 1)) return;
  Engine& engine = level.engine();
  // Walk north into the square and keep walking: the robot leans on the enemy ahead.
  InputFeed::key(KeyCode::W, true);
  level.frames(kFramesToTheFight);
  const int enemies = engine.activeScene().countWithTag("Enemy");
  SceneObject* player = engine.activeScene().findWithTag("Player");
  auto* health = player ? player->getComponent<CharacterBase>() : nullptr;
  if (!health || health->isDead) {
    state.SkipWithError("level 1's robot has no health or was knocked out before the fight");
    return;
  }

  for (auto _ : state) {
    engine.frame(kGameplayFrame);
    state.PauseTiming();
    health->currentHealth = health->maxHealth;
    state.ResumeTiming();
  }

  // Input is left as it is: the scene's controls let go of their virtual axes as the engine goes.
  InputFeed::key(KeyCode::W, false);
  state.counters["enemies"] = enemies;
  state.counters["knocked_out"] = health->isDead ? 1 : 0;
  state.counters["objects"] = static_cast<double>(engine.activeScene().objectCount());
}
// A fixed count keeps every measured frame inside the level's six minutes.
BENCHMARK(BM_Level1Frame)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace shift::bench

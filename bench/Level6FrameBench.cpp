// One full engine frame of level 6 at its busiest: the gameplay scene loaded from the real
// content, the robot in the blue car, both enemy cars holding at range and firing at it every
// half second, the blue car's three guns firing ten times a second, the projectiles sweeping,
// their blasts burning out, and whatever the streets hold (traffic, glass) running with the
// city's physics, interface and minimap. Headless: drawing is the renderer's and not part of it.
// The cars' health is topped up between frames (outside the timing) so the fight never ends.
#include <vector>

#include "GameplayLevel.h"
#include "game/missions/carAi.h"
#include "game/player/CarScript.h"
#include "game/player/CarShooting.h"
#include "game/player/CarTrigger.h"
#include "game/player/TorpedoController.h"

namespace shift::bench {
using namespace shift::platform;

namespace {

// Both enemy cars have come within range of the parked blue car after about 11 s.
constexpr int kFramesToTheFight = 12 * 60;
constexpr int kFramesPerShot = 6;

template <typename T>
T* find(Scene& scene, const char* path) {
  SceneObject* o = scene.findPath(path);
  return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

void BM_Level6Frame(benchmark::State& state) {
  game::CarTrigger::iscardrive = false;
  GameplayLevel level;
  if (!level.load(state, 6)) return;
  Engine& engine = level.engine();
  level.frames(1);
  Scene& scene = engine.activeScene();
  auto* bay = find<game::CarTrigger>(scene, "LevelManager/Mission6/ChargingBay");
  auto* gun = find<game::CarShooting>(scene, "LevelManager/Mission6/BlueCar");
  auto* armour = find<game::CarScript>(scene, "LevelManager/Mission6/BlueCar");
  if (!bay || !gun || !armour) {
    state.SkipWithError("level 6 has no charging bay or blue car");
    return;
  }
  bay->oncarbuttonclick();
  level.frames(kFramesToTheFight);
  std::vector<game::carAi*> enemies;
  for (const char* p : {"LevelManager/Mission6/Battle/EnemyCar1", "LevelManager/Mission6/Battle/EnemyCar2"})
    if (auto* e = find<game::carAi>(scene, p)) enemies.push_back(e);
  int inRange = 0;
  for (game::carAi* e : enemies) inRange += e->Distance < game::carAi::kRange ? 1 : 0;

  int frame = 0;
  size_t peakProjectiles = 0;
  for (auto _ : state) {
    if (frame++ % kFramesPerShot == 0) gun->Shoot();
    engine.frame(kGameplayFrame);
    state.PauseTiming();
    for (game::carAi* e : enemies) e->EnemyHealth = game::carAi::kStartHealth;
    armour->PlayerHealth = game::CarScript::kFullHealth;
    size_t flying = 0;
    for (SceneObject* o : scene.allObjects())
      if (o->getComponent<game::TorpedoController>()) ++flying;
    if (flying > peakProjectiles) peakProjectiles = flying;
    state.ResumeTiming();
  }

  state.counters["enemies_in_range"] = inRange;
  state.counters["peak_projectiles"] = static_cast<double>(peakProjectiles);
  state.counters["objects"] = static_cast<double>(scene.objectCount());
}
// A fixed count: 20 s of the fight.
BENCHMARK(BM_Level6Frame)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace shift::bench

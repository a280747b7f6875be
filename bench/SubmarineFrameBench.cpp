// One full engine frame of the submarine mode at its busiest: the "Submarine" scene loaded from
// the real content, ten enemy guns in a ring round the submarine firing hit-scan shots and guided
// missiles at it, its own machine gun firing, the hull below its leak threshold so every hit opens
// a leak that sprays, the endless floor, the spawner's own enemies and the interface all running.
// Headless: drawing is the renderer's and not part of it. Between frames (outside the timing) the
// hull's health and water are put back, so the fight never ends in "GameOver".
//
// BM_TerrainRefresh times the sea floor's refresh on the frame the submarine changes sector: a
// straight step, a diagonal step and a far jump, counting the tiles moved and created.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/submarine/DamageController.h"
#include "game/submarine/LeakController.h"
#include "game/submarine/MissileController.h"
#include "game/submarine/ShotController.h"
#include "game/submarine/TargetSpawner.h"
#include "game/submarine/TerrainTileController.h"
#include "game/submarine/Weapons.h"
#include "platform/content/ContentSource.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/setup/FrameOrder.h"

namespace shift::bench {
using namespace shift::platform;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kTurrets = 10;
constexpr float kRingRadius = 110;
constexpr int kWarmUpFrames = 6 * 60;  // the guns have turned and the first missiles are out

std::string contentDir() {
  const char* other = std::getenv("SHIFT_BENCH_CONTENT");
  return other ? std::string(other) : std::string(SHIFT_SOURCE_DIR) + "/content";
}

template <typename T>
int countOf(Scene& scene) {
  int n = 0;
  for (SceneObject* o : scene.allObjects())
    if (o->activeInHierarchy() && o->getComponent<T>()) ++n;
  return n;
}

}  // namespace

void BM_SubmarineFrame(benchmark::State& state) {
  Log::setConsole(false);
  Input::reset();
  ContentSource source(contentDir());
  std::vector<std::string> errors;
  if (!source.open(errors)) {
    state.SkipWithError(errors.empty() ? "the content does not open" : errors.front().c_str());
    return;
  }
  Engine engine;
  FrameOrder::compose(engine);
  source.attach(engine.scenes());
  if (!engine.scenes().loadNow("Submarine")) {
    state.SkipWithError("the submarine scene does not load");
    return;
  }
  engine.frame(kFrame);
  Scene& scene = engine.activeScene();
  SceneObject* sub = scene.findWithTag("Player");
  const Template* turret = source.loadTemplate("SubEnemyTurret", errors);
  if (!sub || !turret) {
    state.SkipWithError("no submarine or no enemy gun template");
    return;
  }
  auto* damage = sub->getComponent<game::DamageController>();
  auto* leaks = sub->getComponent<game::LeakController>();
  auto* weapons = sub->getComponent<game::Weapons>();
  const Vec3 at = sub->transform().position();
  for (int i = 0; i < kTurrets; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kTurrets;
    scene.instantiate(TemplateRef(turret), {at.x + kRingRadius * std::sin(a), 0, at.z + kRingRadius * std::cos(a)},
                      Quat(1, 0, 0, 0));
  }
  weapons->BeginFiring();
  auto topUp = [&] {
    damage->currentHP = damage->startingHP * 0.6f;  // below the leak threshold, never destroyed
    leaks->amountLeaked = leaks->hullCapacity * 0.4f;
  };
  for (int i = 0; i < kWarmUpFrames; ++i) {
    engine.frame(kFrame);
    topUp();
  }

  int peakShots = 0, peakMissiles = 0;
  for (auto _ : state) {
    engine.frame(kFrame);
    state.PauseTiming();
    topUp();
    peakShots = std::max(peakShots, countOf<game::ShotController>(scene));
    peakMissiles = std::max(peakMissiles, countOf<game::MissileController>(scene));
    state.ResumeTiming();
  }
  state.counters["turrets"] = kTurrets;
  state.counters["peak_shots"] = peakShots;
  state.counters["peak_missiles"] = peakMissiles;
  state.counters["leak_sprays"] = static_cast<double>(scene.findObjectsWithTag("LeakSpray").size());
  state.counters["objects"] = static_cast<double>(scene.objectCount());
}
// A fixed count: 10 s of the fight.
BENCHMARK(BM_SubmarineFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_TerrainRefresh(benchmark::State& state) {
  struct Move {
    const char* name;
    Vec3 from, to;
  };
  const Move moves[] = {{"straight", {250, 0, 250}, {750, 0, 250}},
                        {"diagonal", {250, 0, 250}, {750, 0, 750}},
                        {"far jump", {250, 0, 250}, {2750, 0, 2750}}};
  const Move& move = moves[state.range(0)];
  Log::setConsole(false);
  Engine engine;
  FrameOrder::compose(engine);
  engine.scenes().setActiveScene(std::make_unique<Scene>("Bench", 0));
  Scene templates("Templates", -1, false);
  SceneObject& tileRoot = templates.createObject("Tile");
  Template tile("Tile", &tileRoot);
  Scene& scene = engine.activeScene();
  SceneObject& sub = scene.createObject("Submarine");
  sub.transform().setPosition(move.from);
  auto& floor = scene.createObject("SeaFloor").addComponent<game::TerrainTileController>();
  floor.terrainPrefab = TemplateRef(&tile);
  floor.submarineTransform = &sub;
  engine.frame(kFrame);
  const size_t objects = scene.objectCount();
  std::vector<Vec3> before(floor.terrains.size());
  long moved = 0, refreshes = 0;
  bool there = false;
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 0; i < floor.terrains.size(); ++i) before[i] = floor.terrains[i].tile->transform().position();
    sub.transform().setPosition(there ? move.from : move.to);
    there = !there;
    state.ResumeTiming();
    floor.Update();  // the sector changed: one refresh
    state.PauseTiming();
    for (size_t i = 0; i < floor.terrains.size(); ++i)
      if (floor.terrains[i].tile->transform().position() != before[i]) ++moved;
    ++refreshes;
    state.ResumeTiming();
  }
  state.SetLabel(move.name);
  state.counters["tiles_moved"] = refreshes ? static_cast<double>(moved) / static_cast<double>(refreshes) : 0;
  state.counters["tiles_created"] = static_cast<double>(scene.objectCount() - objects);
  state.counters["tiles"] = static_cast<double>(floor.terrains.size());
}
BENCHMARK(BM_TerrainRefresh)->DenseRange(0, 2);

}  // namespace shift::bench

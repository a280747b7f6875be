// The frame loop's costs against plain baselines measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/setup/FrameOrder.h"

namespace shift::bench {
using namespace shift::platform;

class Counting : public Behaviour {
  SHIFT_CLASS(Counting, Behaviour)

 public:
  static inline long total = 0;
  void Update() override { ++total; }
  void Tick() { ++total; }
};
SHIFT_REGISTER(Counting) { r.method<&Counting::Tick>("Tick"); }

// A scene of n objects with one Counting behaviour each; components are added after the
// objects so both benchmarks walk the same memory.
struct CountingScene {
  explicit CountingScene(long n) {
    FrameOrder::compose(engine);
    engine.scenes().setActiveScene(std::make_unique<Scene>("Bench", 0));
    std::vector<SceneObject*> objects;
    for (long i = 0; i < n; ++i) objects.push_back(&engine.activeScene().createObject("o"));
    for (SceneObject* o : objects) behaviours.push_back(&o->addComponent<Counting>());
    engine.frame(1.0 / 60);
  }
  Engine engine;
  std::vector<Component*> behaviours;
};

// The baseline: the same virtual Update of the same objects, from a plain vector of pointers.
void BM_VirtualCallBaseline(benchmark::State& state) {
  Log::setConsole(false);
  CountingScene s(state.range(0));
  for (auto _ : state) {
    for (Component* c : s.behaviours) c->Update();
    benchmark::DoNotOptimize(Counting::total);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VirtualCallBaseline)->Arg(10000);

void BM_UpdateDispatch(benchmark::State& state) {
  Log::setConsole(false);
  CountingScene s(state.range(0));
  Scene& scene = s.engine.activeScene();
  for (auto _ : state) {
    scene.runUpdate();
    benchmark::DoNotOptimize(Counting::total);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

// Schedule n delayed calls at spread due times, then run them all.
void BM_DelayedCalls(benchmark::State& state) {
  Log::setConsole(false);
  Engine engine;
  FrameOrder::compose(engine);
  engine.scenes().setActiveScene(std::make_unique<Scene>("Bench", 0));
  Counting& c = engine.activeScene().createObject("o").addComponent<Counting>();
  const long n = state.range(0);
  for (auto _ : state) {
    for (long i = 0; i < n; ++i) c.Invoke("Tick", static_cast<float>((i * 7919) % 1000) * 0.001f);
    engine.scheduler().runDue(engine.time().time + 2.0);
    benchmark::DoNotOptimize(Counting::total);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_DelayedCalls)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oNLogN);

void BM_FindWithTag(benchmark::State& state) {
  Log::setConsole(false);
  Engine engine;
  FrameOrder::compose(engine);
  engine.scenes().setActiveScene(std::make_unique<Scene>("Bench", 0));
  Scene& scene = engine.activeScene();
  for (long i = 0; i < state.range(0); ++i) scene.createObject("o").setTag(i % 10 == 0 ? "City" : "Untagged");
  scene.createObject("player").setTag("Player");
  for (auto _ : state) benchmark::DoNotOptimize(scene.findWithTag("Player"));
}
BENCHMARK(BM_FindWithTag)->Arg(1000)->Arg(100000);

}  // namespace shift::bench

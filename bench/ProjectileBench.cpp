// The guns' ray-cast projectile at scale: a thousand copies in flight down the streets of a
// city-like grid of static buildings, each carried by its rigid body and sweeping the path it
// travelled with one ray every frame. One iteration is one full engine frame (behaviours, the
// fixed steps that move the bodies, the sweeps); the per-projectile figure divides it by the
// number in flight.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/missions/Mover.h"
#include "game/player/TorpedoController.h"
#include "platform/core/Log.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/setup/FrameOrder.h"

namespace shift::bench {
using namespace shift::platform;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kBlocks = 6;          // blocks from -6 to 6 each way: 13 x 13 blocks of 4 buildings
constexpr float kBlockPitch = 80;   // block centres, as in the game's city
constexpr float kSpeed = 80;        // the game's projectile speed, m/s
constexpr int kFrames = 600;        // 10 s: 800 m of flight, inside the 1,040 m grid
constexpr float kStartZ = -470;

// Four buildings to a block, of varied heights, with a 14 m street between blocks.
void buildCity(Scene& scene, SceneObject& root) {
  SceneObject& ground = scene.createObject("Ground", &root);
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().size = {1200, 1, 1200};
  for (int i = -kBlocks; i <= kBlocks; ++i)
    for (int j = -kBlocks; j <= kBlocks; ++j)
      for (int q = 0; q < 4; ++q) {
        const float h = 10 + static_cast<float>((i * 7 + j * 13 + q * 5 + 100) % 40);
        SceneObject& b = scene.createObject("Building", &root);
        b.setTag("City");
        b.transform().setPosition({static_cast<float>(i) * kBlockPitch + (q % 2 ? 16.5f : -16.5f), h / 2,
                                   static_cast<float>(j) * kBlockPitch + (q / 2 ? 16.5f : -16.5f)});
        b.addComponent<BoxCollider>().size = {32, h, 32};
      }
}

// n projectiles flying north along the north-south streets, a metre apart, in lanes at two heights.
void fire(Scene& scene, SceneObject& root, int n) {
  for (int k = 0; k < n; ++k) {
    const int street = k % (2 * kBlocks);
    const int lane = (k / (2 * kBlocks)) % 5;
    const int height = (k / (10 * kBlocks)) % 2;
    const int row = k / (20 * kBlocks);
    SceneObject& p = scene.createObject("Projectile", &root);
    p.transform().setPosition({static_cast<float>(street - kBlocks) * kBlockPitch + kBlockPitch / 2 +
                                   static_cast<float>(lane - 2) * 1.2f,
                               1.0f + static_cast<float>(height), kStartZ + static_cast<float>(row)});
    auto& body = p.addComponent<Rigidbody>();
    body.mass = 0.1f;
    body.useGravity = false;
    p.addComponent<game::Mover>().speed = kSpeed;
    p.addComponent<game::TorpedoController>().damageValue = 10;
  }
}

}  // namespace

void BM_ProjectileSweep(benchmark::State& state) {
  Log::setConsole(false);
  Engine engine;
  FrameOrder::compose(engine);
  engine.scenes().setActiveScene(std::make_unique<Scene>("Bench", 0));
  Scene& scene = engine.activeScene();
  SceneObject& root = scene.createObject("City");
  root.setActive(false);
  buildCity(scene, root);
  const int n = static_cast<int>(state.range(0));
  fire(scene, root, n);
  root.setActive(true);
  // The launch: Start gives every body its speed.
  engine.frame(kFrame);

  for (auto _ : state) engine.frame(kFrame);

  int flying = 0;
  for (SceneObject* o : scene.allObjects())
    if (o->getComponent<game::TorpedoController>()) ++flying;
  state.counters["in_flight"] = flying;
  state.counters["per_projectile"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProjectileSweep)->Arg(1000)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace shift::bench

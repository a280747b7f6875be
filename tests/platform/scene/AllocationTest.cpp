/*
 * Runs 1000 behaviours for 1000 frames and expects not one heap allocation from timed calls,
 * updates, routines or the tag lookup.
 */
#include <gtest/gtest.h>

#include "platform/reflect/Reflect.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"
#include "support/AllocationCounter.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Every frame it re-schedules itself; every tenth behaviour also runs a routine.
class Busy : public Behaviour {
  SHIFT_CLASS(Busy, Behaviour)

 public:
  int ticks = 0;
  float sum = 0;
  void Start() override { Invoke("Tick", 0.01f); }
  void Update() override { sum += Time::deltaTime(); }
  void FixedUpdate() override { sum += 0.5f; }
  void Tick() {
    ++ticks;
    Invoke("Tick", 0.01f);
  }
  Routine Pulse() {
    for (;;) {
      ++ticks;
      co_await WaitForSeconds{0.1f};
      co_await NextFrame{};
    }
  }
};
SHIFT_REGISTER(Busy) { r.method<&Busy::Tick>("Tick"); }

TEST_F(EngineTest, SteadyFramesAllocateNothing) {
  std::vector<Busy*> all;
  for (int i = 0; i < 1000; ++i) {
    SceneObject& o = scene().createObject("busy");
    o.setTag(i % 2 ? "Enemy" : "City");
    all.push_back(&o.addComponent<Busy>());
  }
  for (int i = 0; i < 1000; i += 10) all[static_cast<size_t>(i)]->StartCoroutine(all[static_cast<size_t>(i)]->Pulse());
  frames(30);  // warm up: start calls, list building, heap growth

  // Counting starts only after the warm-up, since first calls and growing lists may allocate.
  AllocationCounter counter;
  for (int i = 0; i < 1000; ++i) {
    engine.frame(1.0 / 60);
    ASSERT_NE(scene().findWithTag("Enemy"), nullptr);
  }
  EXPECT_EQ(counter.count(), 0u);
  // Proves that the frames did real work. The 0.01 s delay is shorter than a frame of 1/60 s, so a
  // tick falls due every frame, and this object's routine adds more.
  EXPECT_GT(all[0]->ticks, 1000);
}

}  // namespace
}  // namespace shift::testing

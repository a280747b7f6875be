#pragma once
// A fixture base: a fresh process state, a fresh engine composed as the game's (every system and
// module of platform/setup/FrameOrder.h) with an in-memory store and an empty, running scene. Once the engine is gone the process state is put back again (see
// support/ProcessState.h), so a fixture sets what its cases need and never resets it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/setup/FrameOrder.h"
#include "support/ProcessState.h"

namespace shift::testing {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    platform::FrameOrder::compose(engine);
    engine.scenes().setActiveScene(std::make_unique<platform::Scene>("Test", 0));
  }
  platform::Scene& scene() { return engine.activeScene(); }
  // Runs n frames of 1/60 s.
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }

 private:
  // Declared before the engine: it resets before the engine is made and after it is gone.
  struct FreshProcess {
    FreshProcess() { resetProcess(); }
    ~FreshProcess() { resetProcess(); }
  } fresh_;

 protected:
  platform::Engine engine;
};

}  // namespace shift::testing

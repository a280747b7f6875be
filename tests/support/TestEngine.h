#pragma once
// A fixture base: a fresh engine with an in-memory store and an empty, running scene.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace shift::testing {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    platform::Log::clear();
    engine.scenes().setActiveScene(std::make_unique<platform::Scene>("Test", 0));
  }
  platform::Scene& scene() { return engine.activeScene(); }
  // Runs n frames of 1/60 s.
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  platform::Engine engine;
};

}  // namespace shift::testing

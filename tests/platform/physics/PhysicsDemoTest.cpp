// The shipped demo scene: a scripted car laps a block and a motorcycle rides a road,
// loaded through the scene loader like any game scene.
#include <gtest/gtest.h>

#include "platform/content/ContentSource.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/ScriptedDriver.h"

namespace shift::testing {
namespace {

TEST_F(EngineTest, ThePhysicsDemoLapsTheBlockAndRidesTheRoadLoggingSpeeds) {
  platform::ContentSource source(std::string(SHIFT_SOURCE_DIR) + "/content");
  std::vector<std::string> errors;
  ASSERT_TRUE(source.open(errors)) << (errors.empty() ? "" : errors.front());
  source.attach(engine.scenes());
  // The demo is not one of the game's scenes; the test lists it for this engine only.
  std::vector<std::string> scenes = source.buildList();
  scenes.push_back("PhysicsDemo");
  engine.scenes().setBuildList(scenes);
  engine.scenes().loadScene("PhysicsDemo");
  frames(1);
  ASSERT_EQ(scene().name(), "PhysicsDemo");
  auto* driver = scene().findObjectOfType<platform::ScriptedDriver>();
  ASSERT_NE(driver, nullptr);
  frames(60 * 60);  // a minute of play
  EXPECT_GE(driver->laps, 1);
  platform::CarController& car = driver->car.get();
  platform::InputMotorcycleController& bike = driver->motorcycle.get();
  EXPECT_GT(car.transform().up().y, 0.95f);
  EXPECT_GT(bike.transform().up().y, 0.95f);
  EXPECT_GT(bike.transform().position().z, -500.0f);
  EXPECT_TRUE(bike.grounded());
  EXPECT_GT(bike.speedKmh(), 60.0f);
  EXPECT_GT(car.speedKmh(), 10.0f);
  EXPECT_TRUE(platform::Log::contains("drive t=30.0s car "));
  EXPECT_TRUE(platform::Log::contains(" km/h gear "));
}

}  // namespace
}  // namespace shift::testing

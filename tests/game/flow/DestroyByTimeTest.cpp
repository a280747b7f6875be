#include "game/flow/DestroyByTime.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Frames of 1/8 s keep game time exact in binary, so "at 12 exactly" really is 12.
constexpr double kStep = 0.125;

class DestroyByTimeTest : public EngineTest {
 protected:
  // An object with lifeTime, enabled at game time `at`.
  SceneObject& spark(float lifeTime, double at) {
    engine.time().time = at;
    SceneObject& o = scene().createObject("Spark");
    o.setActive(false);
    o.addComponent<game::DestroyByTime>().lifeTime = lifeTime;
    o.setActive(true);
    return o;
  }
  // Runs frames until game time reaches t.
  void runTo(double t) {
    while (engine.time().time < t) frames(1, kStep / std::max(0.001f, engine.time().timeScale));
  }
  // findPath also sees inactive objects.
  bool alive() { return scene().findPath("Spark") != nullptr && !scene().findPath("Spark")->isDestroyed(); }
};

TEST_F(DestroyByTimeTest, LivesThroughTheEndOfItsLifeTimeAndGoesInTheFirstFrameAfter) {
  SceneObject& o = spark(2, 10);
  EXPECT_FLOAT_EQ(o.getComponent<game::DestroyByTime>()->startTime, 10);
  runTo(12);
  EXPECT_EQ(engine.time().time, 12.0);
  EXPECT_TRUE(alive()) << "2 s have passed, not more";
  frames(1, kStep);
  EXPECT_EQ(scene().find("Spark"), nullptr);
}

TEST_F(DestroyByTimeTest, StandsStillWhileTheTimeScaleIsZero) {
  spark(1, 0);
  Time::setTimeScale(0);
  frames(600, kStep);
  EXPECT_TRUE(alive());
  Time::setTimeScale(1);
  frames(8, kStep);
  EXPECT_TRUE(alive()) << "exactly 1 s of game time";
  frames(1, kStep);
  EXPECT_FALSE(alive());
}

TEST_F(DestroyByTimeTest, EnablingAgainRestartsTheCount) {
  SceneObject& o = spark(2, 10);
  runTo(11.5);
  o.setActive(false);
  runTo(20);
  EXPECT_TRUE(alive()) << "a disabled object does not count";
  o.setActive(true);
  runTo(22);
  EXPECT_TRUE(alive());
  frames(1, kStep);
  EXPECT_FALSE(alive());
}

}  // namespace
}  // namespace shift::testing

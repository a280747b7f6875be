/*
 * Runs particle systems and line renderers in a test engine and compares what they hold after a
 * known number of frames. A frame is 1/60 s, so a rate, speed or lifetime turns into an expected
 * count or position. The particle tests share one system that plays from the start; those that
 * need a single known particle stop it, clear it and emit by hand.
 */
#include <gtest/gtest.h>

#include "platform/effects/EffectsSystem.h"
#include "platform/effects/LineRenderer.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "support/AllocationCounter.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class Particles : public EngineTest {
 protected:
  Particles() {
    SceneObject& o = scene().createObject("Wake");
    // The object stays inactive while the fields are set, so the system first becomes active with
    // these values.
    o.setActive(false);
    ps = &o.addComponent<ParticleSystem>();
    ps->startLifetime = 10;
    ps->duration = 100;
    o.setActive(true);
  }
  ParticleSystem* ps;
};

TEST_F(Particles, EmissionFollowsTheRateOverTimeWithinMaxParticles) {
  struct Case {
    float rate;
    int maxParticles;
    int burst;
    int expectedAfterOneSecond;
  };
  // Expected is the rate times one second plus the burst, capped by maxParticles: 30 + 5 gives 35,
  // while 120 is cut to 50.
  const Case cases[] = {{10, 500, 0, 10}, {0, 500, 0, 0}, {120, 50, 0, 50}, {0, 500, 7, 7}, {30, 500, 5, 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    ps->Clear();
    ps->emission().setRateOverTime(c.rate);
    ps->maxParticles = c.maxParticles;
    ps->burstCount = c.burst;
    ps->Play();
    frames(60);
    EXPECT_NEAR(ps->particleCount(), c.expectedAfterOneSecond, 1);
  }
}

TEST_F(Particles, StartSpeedSetsHowFastNewParticlesLeaveAlongTheObjectsForward) {
  ps->shapeAngle = 0;
  ps->main().setStartSpeed(4);
  ps->Stop();
  ps->Clear();
  ps->Emit(1);
  // Half a second at speed 4 is 2 units, and the zero angle keeps the whole speed on z.
  frames(30);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_NEAR(ps->particles()[0].position.z, 2.0f, 0.05f);
  EXPECT_NEAR(glm::length(ps->particles()[0].velocity), 4.0f, 1e-4f);
}

TEST_F(Particles, StoppedSystemsLetLiveParticlesDieAndThenStopPlaying) {
  ps->startLifetime = 0.5f;
  frames(30);
  ps->Stop();
  const int live = ps->particleCount();
  EXPECT_GT(live, 0);
  EXPECT_TRUE(ps->isPlaying());
  // One frame more than the 0.5 s lifetime, so even a particle born just before Stop is gone.
  frames(31);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, GravityPullsParticlesDown) {
  ps->gravityModifier = 1;
  ps->shapeAngle = 0;
  ps->startSpeed = 0;
  ps->Stop();
  ps->Clear();
  ps->Emit(1);
  frames(60);
  EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f, 0.01f);
}

TEST_F(Particles, SimulatingAndEmittingAllocateNothingOnceRunning) {
  ps->emission().setRateOverTime(200);
  ps->startLifetime = 0.5f;
  frames(60);  // reaches steady state: particles die as fast as they are born
  AllocationCounter counter;
  // Drives the effects system alone, so allocations elsewhere in an engine frame are not counted.
  // About 200 * 0.5 = 100 particles are live meanwhile.
  for (int i = 0; i < 60; ++i) scene().system<EffectsSystem>()->animate(1.0f / 60);
  EXPECT_EQ(counter.count(), 0u);
  EXPECT_GT(ps->particleCount(), 50);
}

TEST_F(Particles, AnEmptySettingsHandleIsAMissingReference) {
  EmissionModule none;
  EXPECT_THROW(none.setRateOverTime(3), MissingReference);
}

TEST_F(Particles, ADisabledSystemStandsStill) {
  frames(30);
  const int n = ps->particleCount();
  ps->setEnabled(false);
  frames(30);
  EXPECT_EQ(ps->particleCount(), n);
}

class Lines : public EngineTest {};

TEST_F(Lines, PointsAreSetByIndexAndCheckedAgainstTheCount) {
  SceneObject& o = scene().createObject("Trail");
  auto& line = o.addComponent<LineRenderer>();
  line.setPositionCount(2);
  line.setPosition(0, {1, 2, 3});
  line.setPosition(1, {4, 5, 6});
  EXPECT_EQ(line.getPosition(1), Vec3(4, 5, 6));
  EXPECT_THROW(line.setPosition(2, {0, 0, 0}), IndexOutOfRange);
  line.useWorldSpace = false;
  o.transform().setPosition({10, 0, 0});
  EXPECT_EQ(line.worldPosition(0), Vec3(11, 2, 3));
}

}  // namespace
}  // namespace shift::testing

// A vehicle's sounds: the engine heard while someone drives, its pitch following the throttle
// and revs whatever feeds them, silent when parked; and the bang of a crash, louder the harder
// the hit, once per knock.
#include "game/player/EngineSound.h"

#include <gtest/gtest.h>

#include "game/player/CrashSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CarController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/scene/Scene.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::CrashSound;
using game::EngineSound;

// A car on flat ground with the engine clip on it and no driver yet.
class EngineSoundTest : public PhysicsTest {
 protected:
  EngineSoundTest() {
    ground(2000);
    car = &this->PhysicsTest::car("Car", {0, 0.3f, 0});
    sound = &car->object().addComponent<AudioSource>();
    sound->clip = "engine";
    sound->loop = true;
    sound->playOnAwake = false;
    engineSound = &car->object().addComponent<EngineSound>();
    steps(50);
  }
  // A driver holding the throttle at `throttle` (what any input stage hands the car).
  void drive(float throttle) {
    car->setInputStage([throttle](CarController& c) { c.setInput(0, throttle, 0, 0); });
  }

  CarController* car = nullptr;
  AudioSource* sound = nullptr;
  EngineSound* engineSound = nullptr;
};

TEST_F(EngineSoundTest, AParkedCarIsSilentAndADrivenOnePlaysItsEngine) {
  EXPECT_FALSE(sound->isPlaying()) << "parked";
  drive(0);
  steps(2);
  EXPECT_TRUE(sound->isPlaying()) << "a driver got in";
  EXPECT_FLOAT_EQ(sound->pitch, 1.0f) << "idling";
  car->setInputStage({});
  steps(2);
  EXPECT_FALSE(sound->isPlaying()) << "the driver got out";
}

TEST_F(EngineSoundTest, ThePitchFollowsTheThrottleAndTheRevsAndFallsBackWhenLetGo) {
  drive(1);
  steps(5);
  const float early = sound->pitch;
  EXPECT_GT(early, 1.0f);
  steps(60);
  EXPECT_GE(sound->pitch, 1.2f) << "full throttle is at least the race pedal's 1.2";
  EXPECT_GT(car->rpm(), car->idleRpm);
  EXPECT_NEAR(engineSound->targetPitch(),
              1.2f + 0.6f * (car->rpm() - car->idleRpm) / (car->maxRpm - car->idleRpm), 1e-4f);
  car->setInputStage([](CarController& c) { c.setInput(0, 0, 1, 0); });  // on the brake
  steps(200);
  EXPECT_LT(sound->pitch, 1.05f) << "off the throttle and stopped, back to idle";
}

TEST(CrashSound, TheBangGrowsWithTheHitAndScrapingAlongIsOneCrash) {
  CrashSound crash;
  struct Case {
    float speed, heard;
  } cases[] = {{0, 0}, {2.4f, 0}, {2.5f, 0.4f}, {6.25f, 0.7f}, {10, 1}, {30, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    EXPECT_NEAR(crash.loudness(c.speed), c.heard, 1e-5f);
  }
}

class CrashSoundTest : public EngineTest {
 protected:
  CrashSoundTest() {
    SceneObject& car = scene().createObject("Car");
    sound = &car.addComponent<AudioSource>();
    sound->volume = 0.3f;
    sound->playOnAwake = false;
    crash = &car.addComponent<CrashSound>();
    wall = &scene().createObject("Wall");
    wall->setTag("City");
    kerb = &scene().createObject("Kerb");
    frames(1);
  }
  void hit(SceneObject& what, float speed) {
    Collision c;
    c.object = &what;
    c.relativeVelocity = {0, 0, -speed};
    crash->OnCollisionEnter(c);
  }
  AudioSource* sound = nullptr;
  CrashSound* crash = nullptr;
  SceneObject* wall = nullptr;
  SceneObject* kerb = nullptr;
};

TEST_F(CrashSoundTest, OnlyAHardEnoughHitOnTheCityBangsAndThenOncePerInterval) {
  hit(*kerb, 20);
  EXPECT_EQ(sound->oneShotCount(), 0) << "scenery that is not the city, no other vehicle";
  hit(*wall, 1);
  EXPECT_EQ(sound->oneShotCount(), 0) << "a touch";
  hit(*wall, 10);
  ASSERT_EQ(sound->oneShotCount(), 1);
  EXPECT_NEAR(sound->oneShots()[0].volumeScale * sound->volume, 1.0f, 1e-5f) << "heard at full volume";
  hit(*wall, 10);
  EXPECT_EQ(sound->oneShotCount(), 1) << "scraping along the wall";
  frames(40);  // past the quiet, the first bang still ringing
  hit(*wall, 10);
  EXPECT_EQ(sound->oneShotCount(), 2) << "a new crash after the quiet";
}

}  // namespace
}  // namespace shift::testing

/*
 * Plays clips through a source in a scene with one listener and checks position, pause, one-shots
 * and volume. Cases set the source's fields, call Play or PlayOneShot and advance time with
 * frames(), 60 to the second; isPlaying(), time() and audibleVolume() then tell the outcome. Time
 * scale and listener pause are global state, not fields of one source.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class Audio : public EngineTest {
 protected:
  Audio() {
    SceneObject& ears = scene().createObject("Camera");
    ears.addComponent<AudioListener>();
    SceneObject& o = scene().createObject("Speaker");
    source = &o.addComponent<AudioSource>();
  }
  AudioSource* source;
};

TEST_F(Audio, APlayedClipAdvancesInRealTimeAndStopsAtItsEndUnlessLooping) {
  struct Case {
    bool loop;
    float timeScale;
    bool playingAfterOneSecond;
  };
  const Case cases[] = {{false, 1, false}, {true, 1, true}, {false, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop ? "looping" : "once");
    // A scale of 0 stops game time; the clip must still advance and end.
    Time::setTimeScale(c.timeScale);
    source->clip = "shot";  // 0.25 s
    source->loop = c.loop;
    source->Play();
    frames(6);
    EXPECT_NEAR(source->time(), 0.1f, 0.002f) << "real time counts, not game time";
    // 60 frames are 1 s, four times the clip's length: a single pass is long over, a loop still
    // runs.
    frames(54);
    EXPECT_EQ(source->isPlaying(), c.playingAfterOneSecond);
    source->Stop();
  }
  // The scale is global and would still be 0 after the last row.
  Time::setTimeScale(1);
}

struct PauseCase {
  const char* name;
  bool startBeforePause;
};

TEST_F(Audio, TheGlobalPauseHoldsEverySourceAlsoOnesStartedWhilePaused) {
  const PauseCase cases[] = {{"started before the pause", true}, {"started during the pause", false}};
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    source->clip = "music";
    source->loop = true;
    if (c.startBeforePause) source->Play();
    AudioListener::pause = true;
    if (!c.startBeforePause) source->Play();
    // Read with the pause already on, so it is the position at which either kind of start is held.
    const float t = source->time();
    frames(30);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->isHeld());
    EXPECT_FLOAT_EQ(source->time(), t);
    EXPECT_FLOAT_EQ(source->audibleVolume(), 0.0f);
    AudioListener::pause = false;
    frames(30);
    EXPECT_NEAR(source->time(), t + 0.5f, 0.01f) << "it resumes where it was held";
    EXPECT_GT(source->audibleVolume(), 0.0f);
    source->Stop();
  }
}

TEST_F(Audio, ASourceThatIgnoresTheListenerPausePlaysOn) {
  source->clip = "music";
  source->ignoreListenerPause = true;
  AudioListener::pause = true;
  source->Play();
  frames(30);
  EXPECT_NEAR(source->time(), 0.5f, 0.01f);
}

TEST_F(Audio, OneShotsOverlapAndTheOldestGivesWayWhenAllVoicesAreBusy) {
  source->clip = "engine";
  source->loop = true;
  source->Play();
  for (int i = 0; i < 3; ++i) {
    source->PlayOneShot("explosion");  // 1.5 s each
    // With 0.1 s between starts, the oldest has played 0.3 s of its 1.5 s after the loop, so all
    // three still sound.
    frames(6);
  }
  EXPECT_EQ(source->oneShotCount(), 3);
  EXPECT_TRUE(source->mainVoice().active) << "one-shots do not replace the clip";
  for (int i = 0; i < AudioSource::kMaxOneShots + 2; ++i) source->PlayOneShot("explosion");
  EXPECT_EQ(source->oneShotCount(), AudioSource::kMaxOneShots);
  // 1.67 s outlasts the 1.5 s of the newest one-shot, while the looping main clip goes on.
  frames(100);
  EXPECT_EQ(source->oneShotCount(), 0);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(Audio, PlayOnAwakeStartsWhenTheObjectBecomesActiveAndDisablingStops) {
  SceneObject& o = scene().createObject("Horn");
  // Inactive first, so that the clip name is in place before activation starts the source by
  // itself; Play is not called here.
  o.setActive(false);
  auto& s = o.addComponent<AudioSource>();
  s.clip = "siren";
  s.loop = true;
  EXPECT_FALSE(s.isPlaying());
  o.setActive(true);
  EXPECT_TRUE(s.isPlaying());
  o.setActive(false);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, AssigningAnotherClipStopsTheOneThatPlays) {
  source->clip = "music";
  source->Play();
  frames(1);
  // Changing the field alone stops the sound by the next frame; the new clip stays silent until
  // Play.
  source->clip = "win";
  frames(1);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_EQ(source->mainVoice().clip, AudioLibrary::global().find("win"));
}

TEST_F(Audio, UnknownClipsAreLoggedAndPlayNothing) {
  source->clip = "kazoo";
  source->Play();
  source->PlayOneShot("trumpet");
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Log::contains("no audio clip named \"kazoo\""));
  EXPECT_TRUE(Log::contains("PlayOneShot of unknown audio clip \"trumpet\""));
}

TEST_F(Audio, MuteAndDistanceShapeWhatTheListenerHears) {
  struct Case {
    float spatialBlend;
    AudioRolloff mode;
    float distance;
    bool mute;
    float expected;
  };
  // Expected is volume 0.8 times a mix of 1 and the rolloff gain, weighted by spatialBlend.
  // Logarithmic at 10 gives 1/10, so 0.08; linear at 5.5 gives (10 - 5.5) / (10 - 1) = 0.5, so
  // 0.4; blend 0.5 at distance 2 mixes 1 and 0.5 to 0.75, so 0.6. Nearer than minDistance the gain
  // stays 1, and with blend 0 the distance does not count.
  const Case cases[] = {
      {0, AudioRolloff::Logarithmic, 100, false, 0.8f},
      {1, AudioRolloff::Logarithmic, 10, false, 0.08f},
      {1, AudioRolloff::Linear, 5.5f, false, 0.4f},
      {0.5f, AudioRolloff::Logarithmic, 2, false, 0.6f},
      {1, AudioRolloff::Logarithmic, 0.5f, false, 0.8f},
      {0, AudioRolloff::Logarithmic, 0, true, 0.0f},
  };
  source->clip = "engine";
  source->loop = true;
  source->volume = 0.8f;
  source->minDistance = 1;
  source->maxDistance = 10;
  source->Play();
  for (const Case& c : cases) {
    source->spatialBlend = c.spatialBlend;
    source->rolloffMode = c.mode;
    source->mute = c.mute;
    // No frame runs between the rows, so audibleVolume() must follow the current fields and
    // position at once.
    source->transform().setPosition({c.distance, 0, 0});
    EXPECT_NEAR(source->audibleVolume(), c.expected, 1e-4f) << c.distance;
  }
}

}  // namespace
}  // namespace shift::testing

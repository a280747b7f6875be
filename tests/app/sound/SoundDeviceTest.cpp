// The sound device against OpenAL's loopback device: the scene's audio state is synced
// after each frame and the mix is rendered on request, so a test hears what a player would.
#include "app/sound/SoundDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "support/AllocationCounter.h"
#include "support/TestEngine.h"

namespace shift::app {
namespace {

using platform::AudioClip;
using platform::AudioLibrary;
using platform::AudioListener;
using platform::AudioSource;
using platform::Log;
using platform::SceneObject;
using platform::Vec3;

// Divides evenly by 60: one frame of game time is 735 mixed frames, which keeps the two clocks in
// step.
constexpr int kRate = 44100;
constexpr int kBlock = 1024;  // frames mixed per check, about 23 ms

// A sine clip added to the process-wide library under its own name.
void addTone(const char* name, float seconds, float hz) {
  // The library outlives each test, so later tests find the clip and keep it. A second call with
  // the same name but another length or pitch therefore changes nothing.
  if (AudioLibrary::global().find(name)) return;
  auto clip = std::make_unique<AudioClip>();
  clip->name = name;
  clip->sampleRate = 22050;
  clip->channels = 1;
  // One sample per 1/22050 s: 1 s gives 22050 samples and 0.1 s gives 2205. The device mixes at
  // twice that rate, so the blip lasts 4410 mixed frames.
  clip->samples.resize(static_cast<size_t>(seconds * 22050.0f));
  for (size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / 22050.0f);
  AudioLibrary::global().add(std::move(clip));
}

// The three level helpers differ in what they advance. mixLevel just renders, so it measures what
// the device was last told; settledLevel syncs first but runs no engine frame; frameLevel runs a
// frame, syncs and renders. Choose by whether the test needs game time to pass.
class SoundDeviceTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    addTone("test-tone", 1.0f, 440.0f);      // short: uploaded whole
    addTone("test-blip", 0.1f, 880.0f);      // a short one-shot
    addTone("test-long", 2.0f, 330.0f);      // streams under the settings below
    SoundSettings settings;
    // Lies between the 1 s tone and the 2 s clip, so the tests cover both uploaded and streamed
    // playback.
    settings.streamFromSeconds = 1.5f;
    // A fatal failure in SetUp keeps the test body from running without a device.
    ASSERT_TRUE(device.openLoopback(kRate, settings)) << "ALC_SOFT_loopback is needed for these tests";
    listenerObject = &scene().createObject("Camera");
    listenerObject->addComponent<AudioListener>();
  }

  // Play is called before the caller adjusts the source, so volume, pitch or position set on the
  // returned reference still count at the next sync. The scene owns the component: the reference
  // is invalid once its object is destroyed.
  AudioSource& source(const char* clip, bool loop = true) {
    SceneObject& o = scene().createObject(clip);
    auto& s = o.addComponent<AudioSource>();
    s.clip = clip;
    s.loop = loop;
    s.Play();
    return s;
  }
  // One frame of 1/60 s, the device synced after it, and the mix of that frame's worth of samples.
  float frameLevel() {
    frames(1);
    device.sync(scene());
    return mixLevel(kRate / 60);
  }
  // Root mean square of the next `frames` mixed frames.
  float mixLevel(int count = kBlock) {
    // Two interleaved samples per frame, so the level below is averaged over both channels.
    mix.resize(static_cast<size_t>(count) * 2);
    device.render(mix.data(), count);
    double sum = 0;
    for (float v : mix) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(mix.size())));
  }
  // Syncs, throws away one block (the mixer eases changes in), and measures the next.
  float settledLevel() {
    device.sync(scene());
    mixLevel();
    return mixLevel();
  }

  SoundDevice device;
  SceneObject* listenerObject = nullptr;
  std::vector<float> mix;
};

// A hundredfold gap separates the two limits, so a sound that is merely turned down passes neither
// as silent nor as audible.
constexpr float kSilent = 1e-4f;
constexpr float kAudible = 0.01f;

TEST_F(SoundDeviceTest, APlayingSourceIsHeardAndFallsSilentWhenPausedOrStopped) {
  AudioSource& s = source("test-tone");
  frames(1);
  EXPECT_GT(settledLevel(), kAudible);

  s.Pause();
  EXPECT_LT(settledLevel(), kSilent) << "held by Pause";
  // Index -1 asks for the source's own clip; indices from 0 up ask for its one-shots.
  EXPECT_TRUE(device.inspect(s, -1).paused);

  s.UnPause();
  EXPECT_GT(settledLevel(), kAudible) << "let go again";

  s.Stop();
  // Stop is followed by an engine frame before the sync, and after that the channel must have been
  // given back, whereas a paused source keeps its own.
  frames(1);
  EXPECT_LT(settledLevel(), kSilent) << "stopped";
  EXPECT_EQ(device.channelsInUse(), 0) << "a stopped source gives its channel back";
}

TEST_F(SoundDeviceTest, TheGlobalPauseHoldsEverySourceButThoseThatIgnoreIt) {
  AudioSource& held = source("test-tone");
  AudioSource& menu = source("test-long");
  menu.ignoreListenerPause = true;
  // Muted but still running, so the silence measured under the pause depends on the held source,
  // while inspect can show that this one goes on.
  menu.mute = true;
  frames(1);
  EXPECT_GT(settledLevel(), kAudible);

  AudioListener::pause = true;
  EXPECT_LT(settledLevel(), kSilent);
  EXPECT_TRUE(device.inspect(held, -1).paused);
  EXPECT_TRUE(device.inspect(menu, -1).playing) << "ignoreListenerPause keeps it going";

  menu.mute = false;
  EXPECT_GT(settledLevel(), kAudible) << "the source that ignores the pause is heard through it";
  // Muted again so that the level after the pause can come from the held source alone.
  menu.mute = true;

  AudioListener::pause = false;
  EXPECT_GT(settledLevel(), kAudible);
  EXPECT_TRUE(device.inspect(held, -1).playing);
}

TEST_F(SoundDeviceTest, ASourceStartedDuringTheGlobalPauseBeginsWhenItIsLifted) {
  AudioListener::pause = true;
  AudioSource& s = source("test-tone");
  frames(1);
  EXPECT_LT(settledLevel(), kSilent);
  // The device already knows the source although nothing of it has been heard yet.
  EXPECT_TRUE(device.inspect(s, -1).found);
  AudioListener::pause = false;
  EXPECT_GT(settledLevel(), kAudible);
}

TEST_F(SoundDeviceTest, AOneShotOverlapsThePlayingClipOnItsOwnChannelUntilItEnds) {
  AudioSource& s = source("test-tone");
  frames(1);
  // The clip's level by itself, the baseline that the shots must raise by a fifth.
  const float alone = settledLevel();
  s.PlayOneShot("test-blip");
  s.PlayOneShot("test-blip");
  frames(1);
  device.sync(scene());
  EXPECT_EQ(device.channelsInUse(), 3) << "the clip and two overlapping shots";
  EXPECT_TRUE(device.inspect(s, -1).playing);
  EXPECT_TRUE(device.inspect(s, 0).playing);
  EXPECT_TRUE(device.inspect(s, 1).playing);
  // Measured at once: this takes 1024 of the shots' 4410 mixed frames, so they are still sounding.
  EXPECT_GT(mixLevel(), alone * 1.2f) << "the shots add to the clip";

  for (int i = 0; i < 12; ++i) frameLevel();  // 0.2 s: the 0.1 s shots are over
  EXPECT_EQ(s.oneShotCount(), 0);
  EXPECT_EQ(device.channelsInUse(), 1) << "finished shots return their channels";
  EXPECT_GT(mixLevel(), kAudible) << "the clip plays on";
}

// Two sources share one buffer but need a channel each. Three rounds of a short-lived shooter then
// show that the channel count returns to 2 each time and that the blip is uploaded a single time.
TEST_F(SoundDeviceTest, EachClipIsUploadedOnceAndChannelsAreReused) {
  source("test-tone");
  source("test-tone");
  frames(1);
  device.sync(scene());
  EXPECT_EQ(device.buffersCached(), 1);
  EXPECT_EQ(device.channelsInUse(), 2);

  for (int round = 0; round < 3; ++round) {
    SceneObject& shooter = scene().createObject("Shooter");
    shooter.addComponent<AudioSource>().PlayOneShot("test-blip");
    frames(1);
    device.sync(scene());
    EXPECT_EQ(device.channelsInUse(), 3);
    scene().destroy(shooter);
    // The component is gone after this frame, yet its shot must keep the channel until the sound
    // ends.
    frames(1);
    device.sync(scene());
    EXPECT_EQ(device.channelsInUse(), 3) << "a destroyed component's shot plays out";
    EXPECT_GT(mixLevel(), kAudible);
    // With the 1024 frames above, these 4410 run past the blip. The channel is given back at the
    // sync that follows, not during the render.
    mixLevel(kRate / 10);  // past the blip's end
    device.sync(scene());
    EXPECT_EQ(device.channelsInUse(), 2) << "and then releases its channel";
  }
  // One buffer for the tone and one for the blip, however often each was played.
  EXPECT_EQ(device.buffersCached(), 2);
}

// Expected positions are for a listener at the origin facing +z. The device looks along -z, so (0,
// 1, 4) becomes (0, 1, -4). A flat source goes to the origin with no rolloff, so the 10 units in
// the first case must have no effect.
TEST_F(SoundDeviceTest, SourceSettingsAreMirroredOntoTheDevice) {
  struct Case {
    const char* what;
    float volume;
    float pitch;
    bool loop;
    bool mute;
    float spatialBlend;
    Vec3 at;  // in front of the listener is +z in the scene
    float gain;
    float rolloffFactor;
    Vec3 position;  // on the device: in front is -z
  };
  const Case cases[] = {
      {"flat", 0.5f, 1.5f, true, false, 0.0f, {10, 0, 0}, 0.5f, 0.0f, {0, 0, 0}},
      {"muted", 0.8f, 1.0f, false, true, 0.0f, {0, 0, 0}, 0.0f, 0.0f, {0, 0, 0}},
      {"3D to the right", 1.0f, 1.0f, true, false, 1.0f, {3, 0, 0}, 1.0f, 1.0f, {3, 0, 0}},
      {"3D ahead", 1.0f, 0.5f, true, false, 1.0f, {0, 1, 4}, 1.0f, 1.0f, {0, 1, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSource& s = source("test-tone", c.loop);
    s.volume = c.volume;
    s.pitch = c.pitch;
    s.mute = c.mute;
    s.spatialBlend = c.spatialBlend;
    s.transform().setPosition(c.at);
    frames(1);
    device.sync(scene());
    // A muted source must still be found here, with gain 0, because muting does not stop it.
    const SoundDevice::ChannelState st = device.inspect(s, -1);
    ASSERT_TRUE(st.found);
    EXPECT_NEAR(st.gain, c.gain, 1e-5f);
    EXPECT_NEAR(st.pitch, c.pitch, 1e-5f);
    EXPECT_EQ(st.looping, c.loop);
    EXPECT_NEAR(st.rolloffFactor, c.rolloffFactor, 1e-5f);
    EXPECT_NEAR(glm::length(st.position - c.position), 0.0f, 1e-4f);
    // Removes this case's source so that the next case starts with its own.
    scene().destroy(s.object());
    frames(1);
  }
}

TEST_F(SoundDeviceTest, ThePlayersMusicAndEffectsVolumesScaleTheirOwnGroupsAlone) {
  AudioSource& song = source("test-tone");
  song.group = platform::AudioGroup::Music;
  song.volume = 0.8f;
  AudioSource& shot = source("test-long");
  shot.volume = 0.5f;
  struct Case {
    // The gain is the source's volume times its group's: at 0.5 and 1 the song gets 0.8 * 0.5 =
    // 0.4 and the shot keeps 0.5. The pair of zeros must stay last, because the silence check
    // after the loop relies on it.
    float music, effects;
  } cases[] = {{1, 1}, {0.5f, 1}, {1, 0.25f}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.music << " / " << c.effects);
    AudioListener::musicVolume = c.music;
    AudioListener::effectsVolume = c.effects;
    frames(1);
    device.sync(scene());
    EXPECT_NEAR(device.inspect(song, -1).gain, 0.8f * c.music, 1e-5f);
    EXPECT_NEAR(device.inspect(shot, -1).gain, 0.5f * c.effects, 1e-5f);
  }
  EXPECT_LT(settledLevel(), kSilent) << "both at 0: nothing heard";
}

// The position inspect returns is relative to the listener, so turning the listener alone moves a
// source that stands still.
TEST_F(SoundDeviceTest, PositionsFollowTheListenersTurn) {
  AudioSource& s = source("test-tone");
  s.spatialBlend = 1;
  s.transform().setPosition({0, 0, 5});
  listenerObject->transform().setRotation(platform::math::euler(0, 90, 0));  // now facing +x
  frames(1);
  device.sync(scene());
  const Vec3 p = device.inspect(s, -1).position;
  // The source at +z is now on the listener's left.
  EXPECT_NEAR(p.x, -5.0f, 1e-3f);
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}

TEST_F(SoundDeviceTest, DistanceQuietensASourceAsItsRolloffSays) {
  AudioSource& s = source("test-tone");
  s.spatialBlend = 1;
  s.minDistance = 1;
  s.maxDistance = 100;
  s.transform().setPosition({0, 0, 1});
  frames(1);
  // At minDistance the source is at full level, which makes this the reference for both ratios.
  // Both positions lie straight ahead, so panning does not affect them.
  const float near = settledLevel();
  s.transform().setPosition({0, 0, 8});
  const float far = settledLevel();
  EXPECT_NEAR(far / near, 1.0f / 8.0f, 0.03f) << "logarithmic rolloff: min / distance";

  s.spatialBlend = 0.5f;  // half 3D: the device cannot blend this itself
  const float half = settledLevel();
  // Halfway between full level and the distance gain: 1 + (0.125 - 1) * 0.5 = 0.5625.
  EXPECT_NEAR(half / near, 1.0f + (1.0f / 8.0f - 1.0f) * 0.5f, 0.03f);
}

TEST_F(SoundDeviceTest, LongClipsStreamThroughTheRingAndLoopPastTheirEnd) {
  AudioSource& s = source("test-long");
  frames(1);
  device.sync(scene());
  ASSERT_TRUE(device.inspect(s, -1).streaming);
  EXPECT_EQ(device.streamsInUse(), 1);
  EXPECT_EQ(device.buffersCached(), 0) << "a streamed clip is never uploaded whole";
  // 3 s of frames: the 2 s clip wraps round once, and the queue never runs dry.
  float quietest = 1;
  // Each step measures just its own 735 frames, so one late refill shows up as a quiet slice
  // instead of being averaged away.
  for (int i = 0; i < 180; ++i) quietest = std::min(quietest, frameLevel());
  EXPECT_GT(quietest, kAudible);
  EXPECT_TRUE(device.inspect(s, -1).playing);
}

TEST_F(SoundDeviceTest, AStreamThatDoesNotLoopEndsAndFreesItsSlot) {
  AudioSource& s = source("test-long", false);
  // Half a second longer than the clip, leaving time for the end to be noticed and the stream slot
  // returned.
  for (int i = 0; i < 150; ++i) frameLevel();  // 2.5 s
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(device.streamsInUse(), 0);
  EXPECT_LT(mixLevel(), kSilent);
}

TEST_F(SoundDeviceTest, SteadyFramesAllocateNothing) {
  AudioSource& a = source("test-tone");
  a.spatialBlend = 1;
  source("test-long");
  for (int i = 0; i < 10; ++i) frameLevel();  // warm up: buffers uploaded, channels made
  // Sized before the counter starts, so the test's own buffer is not counted.
  mix.resize(static_cast<size_t>(kRate / 60) * 2);
  testing::AllocationCounter counter;
  for (int i = 0; i < 60; ++i) {
    // Calls the device directly instead of frameLevel, so allocations made by engine frames stay
    // out of the count.
    device.sync(scene());
    device.render(mix.data(), kRate / 60);
  }
  EXPECT_EQ(counter.count(), 0u);
}

// Without a device the game goes on silent, and says so once however long it runs.
class SoundDeviceFallback : public testing::EngineTest {};

TEST_F(SoundDeviceFallback, NoDeviceMeansSilenceAndExactlyOneLogLine) {
  struct Case {
    const char* what;
    SoundSettings settings;
    const char* line;
  };
  const Case cases[] = {
      {"headless", {true, "", 5.0f}, "No sound device (headless run); the game runs silent"},
      {"missing device", {false, "Shift City test: no such output", 5.0f},
       "No sound device (cannot open \"Shift City test: no such output\""},
  };
  // This fixture does not open a device or add clips, so the test adds the tone itself.
  addTone("test-tone", 1.0f, 440.0f);
  SceneObject& o = scene().createObject("Radio");
  auto& s = o.addComponent<AudioSource>();
  s.clip = "test-tone";
  s.loop = true;
  s.Play();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case so that the single expected line is the one this device wrote.
    Log::clear();
    SoundDevice device;
    EXPECT_FALSE(device.open(c.settings));
    EXPECT_FALSE(device.isOpen());
    // Half a second of syncs with a playing source must add nothing to the log.
    for (int i = 0; i < 30; ++i) {
      frames(1);
      device.sync(scene());
    }
    device.open(c.settings);  // trying again does not repeat the news
    // Starts at 1, so the zeros counted below must have been written by render: 128 stereo frames
    // make 256 samples.
    std::vector<float> mix(256, 1.0f);
    device.render(mix.data(), 128);
    EXPECT_EQ(std::count(mix.begin(), mix.end(), 0.0f), 256) << "a silent device renders silence";
    EXPECT_EQ(device.channelsInUse(), 0);
    const std::vector<std::string> lines = Log::lines();
    ASSERT_EQ(lines.size(), 1u);
    // Searched as a part of the line, because the second case's text stops before the reason the
    // device gives.
    EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("the game runs silent"), std::string::npos) << lines[0];
  }
}

}  // namespace
}  // namespace shift::app

#pragma once
// SoundDevice: plays the scene's audio state (platform/audio) through OpenAL Soft.
// Once a frame, after the engine's frame, sync() mirrors every AudioSource voice (its
// clip and each overlapping one-shot) onto an AL source from a small pool: play, stop
// and pause state, looping, gain (times the source's group volume), pitch, position
// relative to the AudioListener with the rolloff distances, and the global
// AudioListener::pause. A newly started voice plays from its clip's start; a short sound
// whose source was destroyed plays out before its AL source is given back. Short clips
// are uploaded once to an AL buffer; long ones (the music loops) stream through a ring
// of buffers. The output limiter is asked for, so many sounds at once never clip.
// With no device, or in a headless run, the game runs silent and the log says so once.
// Steady-state frames allocate nothing.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"

namespace shift::platform {
class Scene;
class AudioSource;
struct AudioClip;
}  // namespace shift::platform

namespace shift::app {

struct SoundSettings {
  bool headless = false;          // no device at all: the game runs silent
  std::string deviceName;         // empty: the system's default output
  float streamFromSeconds = 5.0f; // clips at least this long stream instead of being uploaded whole
  // Log a cue each time a voice becomes heard (playing, not held, gain above 0) and each time the
  // global pause holds or lifts, stamped with the mix clock: seconds of sound mixed since the
  // device opened, so a recording of the output can be lined up with what the game did.
  bool logCues = false;
};

class SoundDevice {
 public:
  static constexpr int kMaxChannels = 64;       // AL sources, made on first need and reused
  static constexpr int kMaxStreams = 4;         // voices that can stream at once
  static constexpr int kStreamBuffers = 4;      // ring of buffers queued per stream
  static constexpr int kStreamChunkFrames = 4096;

  // What one mirrored voice looks like on the device, for tests and diagnostics.
  struct ChannelState {
    bool found = false;  // the voice has an AL source
    bool playing = false;
    bool paused = false;
    bool looping = false;
    bool streaming = false;
    float gain = 0;
    float pitch = 0;
    float rolloffFactor = 0;
    platform::Vec3 position{0};  // listener-relative, OpenAL axes (z towards the listener's back)
  };

  SoundDevice() = default;
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  // Opens the output device (none when headless); on failure logs one line and stays silent.
  // Returns true when sound will play. Closes a device opened before.
  bool open(const SoundSettings& settings);
  // Opens a loopback device that mixes only when render() asks (stereo float at sampleRate),
  // for tests and offline capture. Returns false, logging once, when loopback is unavailable.
  bool openLoopback(int sampleRate, const SoundSettings& settings = {});
  // Stops every sound and frees sources, buffers, context and device; safe to call twice.
  void close();
  // True while a device is open (false when the game runs silent).
  bool isOpen() const { return context_ != nullptr; }

  // Mirrors the scene's sources and listener onto the device; call once after each frame.
  // Does nothing when silent.
  void sync(const platform::Scene& scene);
  // Mixes `frames` frames of interleaved stereo float into out (loopback devices only;
  // fills silence otherwise).
  void render(float* out, int frames);

  // AL sources bound to a voice now.
  int channelsInUse() const;
  // Voices streaming now.
  int streamsInUse() const;
  // Clips uploaded to their own AL buffer.
  int buffersCached() const { return static_cast<int>(buffers_.size()); }
  // The device side of a source's voice: -1 for its clip, 0..kMaxOneShots-1 for a one-shot slot.
  ChannelState inspect(const platform::AudioSource& source, int voice) const;
  // Seconds of sound the device has mixed since it opened (its own clock where it has one, else
  // the wall clock since opening); 0 when silent.
  double mixSeconds() const;

 private:
  struct Stream {
    std::array<ALuint, kStreamBuffers> buffers{};
    size_t cursor = 0;  // next clip frame to queue
    bool ended = false; // the clip's end was queued and it does not loop
    bool inUse = false;
  };
  struct Channel {
    ALuint source = 0;
    bool inUse = false;
    bool seen = false;  // met in this sync
    platform::Handles::Id owner{};
    int voice = -1;
    uint32_t serial = 0;
    const platform::AudioClip* clip = nullptr;
    int stream = -1;  // index into streams_, or -1 for a whole-clip buffer
    bool loop = false;
    bool heard = false;  // audible at the last sync (for the cue log)
    bool playingOut = false;  // its source is gone; released when the sound ends
  };
  struct ListenerFrame {
    bool present = false;
    platform::Vec3 position{0};
    platform::Quat inverseRotation = glm::identity<platform::Quat>();
  };

  bool createContext(const ALCint* attributes, const std::string& what);
  void goSilent(const std::string& reason);
  void mirrorVoice(const platform::AudioSource& s, int voice, const ListenerFrame& listener);
  void start(Channel& ch, const platform::AudioSource& s, int voice);
  // Both return what the cue log needs: the gain set, and whether the voice is held.
  float applyParameters(Channel& ch, const platform::AudioSource& s, int voice, const ListenerFrame& listener);
  bool scheduleState(Channel& ch, const platform::AudioSource& s);
  void logCue(Channel& ch, const platform::AudioSource& s, bool audible);
  void refill(Channel& ch);
  bool fillStreamBuffer(Channel& ch, ALuint buffer);
  void release(Channel& ch);
  Channel* findChannel(platform::Handles::Id owner, int voice);
  const Channel* findChannel(platform::Handles::Id owner, int voice) const;
  Channel* acquireChannel();
  int acquireStream();
  ALuint bufferFor(const platform::AudioClip& clip);

  SoundSettings settings_;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  bool loopback_ = false;
  bool perSourceDistanceModel_ = false;
  LPALCGETINTEGER64VSOFT clockQuery_ = nullptr;  // the device's own mix clock, where it has one
  std::chrono::steady_clock::time_point openedAt_{};
  bool pauseHeld_ = false;  // the global pause at the last sync (for the cue log)

  std::array<Channel, kMaxChannels> channels_{};
  int sourcesMade_ = 0;
  std::array<Stream, kMaxStreams> streams_{};
  std::unordered_map<const platform::AudioClip*, ALuint> buffers_;
  std::vector<int16_t> scratch_;  // one stream chunk, converted for the device
  std::array<ALuint, kMaxChannels> toPause_{};
  std::array<ALuint, kMaxChannels> toPlay_{};
  int pauseCount_ = 0;
  int playCount_ = 0;

  bool saidSilent_ = false;
  bool saidOutOfChannels_ = false;
  bool saidOutOfStreams_ = false;
  bool saidUploadFailed_ = false;
};

}  // namespace shift::app

/*
 * Mirrors the voices of a scene's audio sources onto OpenAL sources, either on an output device or
 * on a loopback device that mixes into the caller's memory. open or openLoopback must succeed
 * first; after a failure there is no context, sync returns at once and render writes silence. Each
 * sync matches scene voices to channels by owner handle and voice number, starts or updates them,
 * frees the channels no voice claimed, tops up streams, then issues the pauses and plays in two
 * batches. Short clips are uploaded whole and cached until close, while long ones run through a
 * small pool of streams refilled on each sync, so syncs must come often enough to keep the queues
 * fed.
 */
#define AL_ALEXT_PROTOTYPES
#include "app/sound/SoundDevice.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace shift::app {

using platform::AudioClip;
using platform::AudioListener;
using platform::AudioSource;
using platform::AudioSystem;
using platform::Log;
using platform::Vec3;

namespace {

// A voice the device meets less than this far into its clip started since the last sync.
constexpr float kFreshVoiceSeconds = 0.1f;

// Clips are mono or stereo on the device; anything wider is folded to mono.
int deviceChannels(const AudioClip& clip) { return clip.channels == 2 ? 2 : 1; }

ALenum formatOf(const AudioClip& clip) {
  return deviceChannels(clip) == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

int16_t toPcm16(float v) {
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// Converts `count` frames from `first` into 16-bit PCM at out (deviceChannels(clip) per frame).
void convertFrames(const AudioClip& clip, size_t first, size_t count, int16_t* out) {
  // Samples are interleaved, so frame `first` begins at first * channels.
  const size_t in = static_cast<size_t>(clip.channels);
  const float* src = clip.samples.data() + first * in;
  if (in == 1 || in == 2) {
    for (size_t i = 0; i < count * in; ++i) out[i] = toPcm16(src[i]);
    return;
  }
  // The fold takes the average, not the sum, so it cannot exceed the loudest input: four channels
  // of 0.6, 0.2, 0.1 and 0.3 become 0.3.
  for (size_t f = 0; f < count; ++f) {
    float sum = 0;
    for (size_t c = 0; c < in; ++c) sum += src[f * in + c];
    out[f] = toPcm16(sum / static_cast<float>(in));
  }
}

// A negative voice number means the source's main voice; 0 and up index its one-shots. The same
// numbering is stored in Channel::voice.
const AudioSource::Voice& voiceOf(const AudioSource& s, int voice) {
  return voice < 0 ? s.mainVoice() : s.oneShots()[static_cast<size_t>(voice)];
}

// Writes a line the first time only; the line is built only then, so a repeated case costs nothing.
template <typename MakeLine>
void sayOnce(bool& flag, MakeLine&& makeLine) {
  if (flag) return;
  flag = true;
  Log::write(makeLine());
}

// Reading the error also clears it, so call this once, straight after the failing call. A null
// device reads the error of a failed device open, when there is no device to ask.
std::string alcErrorText(ALCdevice* device) {
  const ALCenum e = alcGetError(device);
  const ALCchar* text = e == ALC_NO_ERROR ? nullptr : alcGetString(device, e);
  return text ? std::string(text) : std::string("no reason given");
}

}  // namespace

SoundDevice::~SoundDevice() { close(); }

// Closing first means a half-finished open leaves no device or context behind, so callers can
// simply return false. The line is written once, however many later opens fail.
void SoundDevice::goSilent(const std::string& reason) {
  close();
  sayOnce(saidSilent_, [&] { return "No sound device (" + reason + "); the game runs silent"; });
}

// May be called again on an open device: the old context, sources and buffers go before the new
// settings are stored.
bool SoundDevice::open(const SoundSettings& settings) {
  close();
  settings_ = settings;
  if (settings.headless) {
    goSilent("headless run");
    return false;
  }
  // A null name asks OpenAL for the default output; an empty string in the settings selects that.
  const char* name = settings.deviceName.empty() ? nullptr : settings.deviceName.c_str();
  device_ = alcOpenDevice(name);
  if (!device_) {
    const std::string what = name ? "cannot open \"" + settings.deviceName + "\"" : "cannot open the default output";
    goSilent(what + ": " + alcErrorText(nullptr));
    return false;
  }
  const ALCchar* specifier = alcGetString(device_, ALC_DEVICE_SPECIFIER);
  const std::string deviceText = specifier ? specifier : "default output";
  // Many sounds at once (two guns firing together over the music and the engine) can add up past
  // full scale; the limiter keeps the output from clipping on every kind of output, float ones too.
  const bool limiter = alcIsExtensionPresent(device_, "ALC_SOFT_output_limiter");
  // Attributes are key and value pairs ended by a single 0. They are passed only when the
  // extension is present; otherwise the context gets null, meaning the defaults.
  const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
  if (!createContext(limiter ? attributes : nullptr, deviceText)) return false;
  Log::info("Sound device: {}", deviceText);
  return true;
}

bool SoundDevice::openLoopback(int sampleRate, const SoundSettings& settings) {
  close();
  settings_ = settings;
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    goSilent("no loopback device in this OpenAL");
    return false;
  }
  device_ = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!device_) {
    goSilent("cannot open a loopback device: " + alcErrorText(nullptr));
    return false;
  }
  // The format is checked before the context is made because render hands the caller's buffer
  // straight to the mixer as stereo floats.
  if (!alcIsRenderFormatSupportedSOFT(device_, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    goSilent("loopback cannot mix stereo float at " + std::to_string(sampleRate) + " Hz");
    return false;
  }
  // Set before createContext; if that fails, goSilent runs close, which clears it again.
  loopback_ = true;
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
  return createContext(attributes, "loopback");
}

// Shared last step of both opens. If the context is created but cannot be made current, goSilent
// still destroys it through close.
bool SoundDevice::createContext(const ALCint* attributes, const std::string& what) {
  context_ = alcCreateContext(device_, attributes);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    goSilent("cannot start mixing on " + what + ": " + alcErrorText(device_));
    return false;
  }
  openedAt_ = std::chrono::steady_clock::now();
  clockQuery_ = alcIsExtensionPresent(device_, "ALC_SOFT_device_clock")
                    ? reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device_, "alcGetInteger64vSOFT"))
                    : nullptr;
  pauseHeld_ = false;
  // Without this extension there is one distance model for the whole context, so applyParameters
  // turns OpenAL's rolloff off and works out the attenuation itself.
  perSourceDistanceModel_ = alIsExtensionPresent("AL_EXT_source_distance_model");
  if (perSourceDistanceModel_) alEnable(AL_SOURCE_DISTANCE_MODEL);
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // The listener stays at the origin: sources are placed relative to it.
  alListener3f(AL_POSITION, 0, 0, 0);
  // Room for one stream chunk at two samples a frame, the widest format convertFrames writes.
  scratch_.assign(static_cast<size_t>(kStreamChunkFrames) * 2, 0);
  buffers_.reserve(64);
  for (Stream& st : streams_) {
    alGenBuffers(kStreamBuffers, st.buffers.data());
    // A stream whose buffers could not be made keeps zeros, and acquireStream passes over it.
    if (alGetError() != AL_NO_ERROR) st.buffers.fill(0);
  }
  return true;
}

// The order matters: OpenAL will not delete a buffer still attached to a source, and a device
// cannot be closed while it has a context. So sources are stopped and deleted first, then stream
// and clip buffers, then the context, then the device. Running it twice does nothing more, as each
// handle is cleared.
void SoundDevice::close() {
  if (context_) {
    alcMakeContextCurrent(context_);
    for (Channel& ch : channels_) {
      if (ch.inUse) release(ch);
      if (ch.source) alDeleteSources(1, &ch.source);
      ch = Channel{};
    }
    for (Stream& st : streams_) {
      for (ALuint b : st.buffers)
        if (b) alDeleteBuffers(1, &b);
      st = Stream{};
    }
    // Clips the device refused are stored as buffer 0, which OpenAL ignores on delete.
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    context_ = nullptr;
  }
  buffers_.clear();
  // Back to zero so that acquireChannel makes new sources in the next context.
  sourcesMade_ = 0;
  if (device_) alcCloseDevice(device_);
  device_ = nullptr;
  loopback_ = false;
}

void SoundDevice::sync(const platform::Scene& scene) {
  if (!context_) return;
  // OpenAL calls act on the current context, which other code may have changed since the last
  // call.
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  alListenerf(AL_GAIN, std::max(0.0f, AudioListener::volume));

  // Mark and sweep: mirrorVoice sets `seen` again for the voices still active, and what stays
  // unmarked is handled by the loop further down.
  for (Channel& ch : channels_) ch.seen = false;
  pauseCount_ = playCount_ = 0;
  if (settings_.logCues && AudioListener::pause != pauseHeld_) {
    pauseHeld_ = AudioListener::pause;
    Log::write(fmt::format("Sound cue {:.3f} s: the global pause {}", mixSeconds(), pauseHeld_ ? "holds" : "lifts"));
  }

  if (const AudioSystem* audio = scene.system<AudioSystem>()) {
    // With no listener in the scene, `present` stays unset and applyParameters plays the sources
    // unpositioned.
    ListenerFrame listener;
    if (const AudioListener* l = audio->listener()) {
      listener.present = true;
      listener.position = l->transform().position();
      listener.inverseRotation = glm::inverse(l->transform().rotation());
    }
    for (const AudioSource* s : audio->sources()) {
      mirrorVoice(*s, -1, listener);
      for (int i = 0; i < AudioSource::kMaxOneShots; ++i) mirrorVoice(*s, i, listener);
    }
  }
  // A voice the scene no longer plays (stopped, ended, object switched off) gives its source back,
  // but a short sound whose source is gone plays out, as a speaker would: a button that loads
  // another scene takes its own click with it, which no player would ever hear otherwise.
  for (Channel& ch : channels_) {
    if (!ch.inUse || ch.seen) continue;
    if (ch.playingOut || (!ch.loop && ch.stream < 0 && !platform::Handles::alive(ch.owner))) {
      ch.playingOut = true;
      // Only a source that is really playing may linger; a paused or stopped one is released.
      // Loops are kept out of this path because they would never stop by themselves.
      ALint state = AL_STOPPED;
      alGetSourcei(ch.source, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) continue;
    }
    release(ch);
  }

  // Refilling comes before the play call: a stream that ran dry is already in the play list and
  // needs fresh buffers in its queue when it is restarted.
  for (Channel& ch : channels_)
    if (ch.inUse && ch.stream >= 0) refill(ch);
  // Held and resumed sources change together, so a global pause or its end is one step.
  if (pauseCount_ > 0) alSourcePausev(pauseCount_, toPause_.data());
  if (playCount_ > 0) alSourcePlayv(playCount_, toPlay_.data());
}

void SoundDevice::mirrorVoice(const AudioSource& s, int voice, const ListenerFrame& listener) {
  const AudioSource::Voice& v = voiceOf(s, voice);
  // Returning without marking the channel is what ends a voice, as the sweep in sync then releases
  // it. Empty clips must stop here: start computes frames() - 1, and a looping stream of no frames
  // would never fill its chunk.
  if (!v.active || !v.clip || v.clip->frames() == 0) return;
  Channel* ch = findChannel(s.handle(), voice);
  bool restart = false;
  if (!ch) {
    ch = acquireChannel();
    if (!ch) {
      sayOnce(saidOutOfChannels_, [] {
        return "Sound: all " + std::to_string(kMaxChannels) + " channels busy; further sounds are dropped while they are";
      });
      return;
    }
    ch->inUse = true;
    ch->owner = s.handle();
    ch->voice = voice;
    restart = true;
  } else if (ch->serial != v.serial || ch->clip != v.clip) {
    restart = true;
  }
  ch->seen = true;
  // Set before start, since filling the first stream buffers reads it to decide between wrapping
  // and ending. One-shots never loop.
  ch->loop = voice < 0 && s.loop;
  if (restart) {
    start(*ch, s, voice);
    // Lets logCue report the restarted sound again even if the previous one was audible on this
    // channel.
    ch->heard = false;
  }
  const float gain = applyParameters(*ch, s, voice, listener);
  const bool held = scheduleState(*ch, s);
  if (settings_.logCues) logCue(*ch, s, gain > 0 && !held);
}

// Logs the change from unheard to heard, not each sync. Audible states of no, yes, yes, no, yes
// over five syncs write two lines, so a sound that is unmuted or resumed is logged again.
void SoundDevice::logCue(Channel& ch, const AudioSource& s, bool audible) {
  const bool wasHeard = ch.heard;
  ch.heard = audible;
  if (!audible || wasHeard) return;
  Log::write(fmt::format("Sound cue {:.3f} s: \"{}\" on {}", mixSeconds(), ch.clip ? ch.clip->name : "", s.object().path()));
}

double SoundDevice::mixSeconds() const {
  if (!device_ || !context_) return 0;
  // The device clock counts nanoseconds, so 2,500,000,000 reads as 2.5 s. Where it is not offered,
  // the time since the context was created stands in.
  if (clockQuery_) {
    ALCint64SOFT ns = 0;
    clockQuery_(device_, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
    return static_cast<double>(ns) * 1e-9;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - openedAt_).count();
}

void SoundDevice::start(Channel& ch, const AudioSource& s, int voice) {
  const AudioSource::Voice& v = voiceOf(s, voice);
  const AudioClip& clip = *v.clip;
  // Stopping and then detaching empties any queue and lets the source switch between a whole
  // buffer and streaming; its old stream slot can then be handed out again.
  alSourceStop(ch.source);
  alSourcei(ch.source, AL_BUFFER, 0);
  if (ch.stream >= 0) streams_[static_cast<size_t>(ch.stream)].inUse = false;
  ch.stream = -1;
  ch.serial = v.serial;
  ch.clip = &clip;
  // Puts the source back to AL_INITIAL, the state scheduleState looks for. Left at AL_STOPPED, a
  // sound uploaded whole would be taken for finished and not played.
  alSourceRewind(ch.source);

  // The scene has already advanced a voice it started by the frame it started in; skipping that
  // much would cut the attack off every click, shot and hit. Only a voice first met well into its
  // clip (the device opened mid-play) starts where the scene has it.
  const float from = v.time < kFreshVoiceSeconds ? 0.0f : v.time;
  // A voice met at 0.05 s starts at frame 0; one met at 2 s in a 44100 Hz clip starts at frame
  // 88200. The cap at the last frame keeps the offset inside the clip.
  const size_t startFrame =
      std::min(clip.frames() - 1, static_cast<size_t>(from * static_cast<float>(clip.sampleRate)));
  if (clip.length() >= settings_.streamFromSeconds) {
    ch.stream = acquireStream();
    if (ch.stream < 0)
      sayOnce(saidOutOfStreams_, [] {
        return "Sound: more than " + std::to_string(kMaxStreams) + " long clips at once; the rest are uploaded whole";
      });
  }
  if (ch.stream >= 0) {
    Stream& st = streams_[static_cast<size_t>(ch.stream)];
    st.cursor = startFrame;
    st.ended = false;
    // Looping a stream is done by wrapping the cursor in fillStreamBuffer; AL_LOOPING would repeat
    // the queued chunks instead of the clip.
    alSourcei(ch.source, AL_LOOPING, AL_FALSE);
    // A clip shorter than the full set of buffers leaves the rest unqueued, because filling
    // returns false once the stream has ended.
    for (ALuint b : st.buffers)
      if (fillStreamBuffer(ch, b)) alSourceQueueBuffers(ch.source, 1, &b);
    return;
  }
  if (const ALuint buffer = bufferFor(clip)) {
    alSourcei(ch.source, AL_BUFFER, static_cast<ALint>(buffer));
    // The offset needs an attached buffer and is counted in frames; on a source not yet playing it
    // takes effect at the next play.
    if (startFrame > 0) alSourcei(ch.source, AL_SAMPLE_OFFSET, static_cast<ALint>(startFrame));
  }
}

// Runs on each sync for each active voice, so changes to volume, pitch or position reach sounds
// already playing. The returned gain excludes any distance attenuation OpenAL applies itself.
float SoundDevice::applyParameters(Channel& ch, const AudioSource& s, int voice, const ListenerFrame& listener) {
  const ALuint src = ch.source;
  float gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * voiceOf(s, voice).volumeScale * s.groupVolume();
  // OpenAL accepts only positive pitches; for others the last value stays and scheduleState holds
  // the source.
  if (s.pitch > 0) alSourcef(src, AL_PITCH, s.pitch);
  if (ch.stream < 0) alSourcei(src, AL_LOOPING, ch.loop ? AL_TRUE : AL_FALSE);
  alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);

  const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  // At the listener's own position with a rolloff of 0, distance and direction have no effect.
  if (!listener.present || blend <= 0) {
    alSource3f(src, AL_POSITION, 0, 0, 0);
    alSourcef(src, AL_ROLLOFF_FACTOR, 0);
  } else {
    // Moves the source into the listener's frame: with an unrotated listener at (0, 0, 2), a
    // source at (3, 0, 7) gives (3, 0, 5) and is sent as (3, 0, -5), ahead and to the right.
    const Vec3 rel = listener.inverseRotation * (s.transform().position() - listener.position);
    // The scene's frame is left-handed with z forward; OpenAL's listener looks down -z.
    alSource3f(src, AL_POSITION, rel.x, rel.y, -rel.z);
    // Keeps the reference distance above zero and the maximum no smaller than it, whatever the
    // source says.
    const float ref = std::max(s.minDistance, 1e-3f);
    alSourcef(src, AL_REFERENCE_DISTANCE, ref);
    alSourcef(src, AL_MAX_DISTANCE, std::max(s.maxDistance, ref));
    const bool linear = s.rolloffMode == platform::AudioRolloff::Linear;
    // OpenAL's clamped models are exactly the scene's rolloffs; a linear rolloff blends by its
    // factor, a partly 3D logarithmic one does not, so that one is attenuated here instead.
    if (perSourceDistanceModel_ && (linear || blend >= 1)) {
      alSourcei(src, AL_DISTANCE_MODEL, linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
      // With distances 1 to 11, a source at 6 and a blend of 0.5, the linear model gives 1 - 0.5 *
      // 5 / 10 = 0.75, the same as mixing half of full volume with half of the 3D gain.
      alSourcef(src, AL_ROLLOFF_FACTOR, linear ? blend : 1.0f);
    } else {
      // Rolloff goes to 0 so the distance is not applied twice. A rolloff of 0.4 at a blend of 0.5
      // then scales the gain by 1 + (0.4 - 1) * 0.5 = 0.7.
      alSourcef(src, AL_ROLLOFF_FACTOR, 0);
      gain *= 1.0f + (s.rolloffAt(glm::length(rel)) - 1.0f) * blend;
    }
  }
  alSourcef(src, AL_GAIN, gain);
  return gain;
}

// Only queues the change; sync carries it out for all sources at once. Returns true while the
// voice is held. A new voice that begins held stays in AL_INITIAL and is played on the first sync
// after the hold lifts.
bool SoundDevice::scheduleState(Channel& ch, const AudioSource& s) {
  ALint state = AL_INITIAL;
  alGetSourcei(ch.source, AL_SOURCE_STATE, &state);
  // A pitch of 0 or less stands the clip still, as the scene's playback position does.
  const bool held = s.isHeld() || s.pitch <= 0;
  if (held) {
    if (state == AL_PLAYING) toPause_[static_cast<size_t>(pauseCount_++)] = ch.source;
    return true;
  }
  // A stream stopped before its clip was used up merely ran out of queued data and is played
  // again. Any other stopped source has finished and is left alone.
  const bool starved =
      state == AL_STOPPED && ch.stream >= 0 && !streams_[static_cast<size_t>(ch.stream)].ended;
  if (state == AL_INITIAL || state == AL_PAUSED || starved) toPlay_[static_cast<size_t>(playCount_++)] = ch.source;
  return false;
}

// Takes each played buffer off the queue, fills it with the next chunk and puts it back at the
// end. After the stream ends nothing goes back, so the source plays out what is left and stops.
void SoundDevice::refill(Channel& ch) {
  ALint processed = 0;
  alGetSourcei(ch.source, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint b = 0;
    alSourceUnqueueBuffers(ch.source, 1, &b);
    if (b && fillStreamBuffer(ch, b)) alSourceQueueBuffers(ch.source, 1, &b);
  }
}

// Example with a chunk of 100 frames, a clip of 250 and the cursor at 200: a loop copies 50
// frames, wraps, copies 50 more and leaves the cursor at 50. Without a loop it uploads a short
// buffer of 50 and marks the stream ended; the next call returns false.
bool SoundDevice::fillStreamBuffer(Channel& ch, ALuint buffer) {
  Stream& st = streams_[static_cast<size_t>(ch.stream)];
  const AudioClip& clip = *ch.clip;
  const size_t total = clip.frames();
  const size_t width = static_cast<size_t>(deviceChannels(clip));
  size_t filled = 0;
  const size_t chunk = static_cast<size_t>(kStreamChunkFrames);
  while (filled < chunk && !st.ended) {
    if (st.cursor >= total) {
      if (!ch.loop) {
        st.ended = true;
        break;
      }
      st.cursor = 0;
    }
    const size_t n = std::min(chunk - filled, total - st.cursor);
    convertFrames(clip, st.cursor, n, scratch_.data() + filled * width);
    st.cursor += n;
    filled += n;
  }
  if (filled == 0) return false;
  // Clears any older error so that the check below speaks for this upload alone.
  alGetError();
  alBufferData(buffer, formatOf(clip), scratch_.data(), static_cast<ALsizei>(filled * width * sizeof(int16_t)),
               clip.sampleRate);
  return alGetError() == AL_NO_ERROR;
}

// The OpenAL source survives the reset and is reused by acquireChannel. The stream slot must be
// freed first, since the reset wipes its index.
void SoundDevice::release(Channel& ch) {
  alSourceStop(ch.source);
  alSourcei(ch.source, AL_BUFFER, 0);
  if (ch.stream >= 0) streams_[static_cast<size_t>(ch.stream)].inUse = false;
  const ALuint source = ch.source;
  ch = Channel{};
  ch.source = source;
}

SoundDevice::Channel* SoundDevice::findChannel(platform::Handles::Id owner, int voice) {
  for (Channel& ch : channels_)
    if (ch.inUse && ch.voice == voice && ch.owner == owner) return &ch;
  return nullptr;
}

const SoundDevice::Channel* SoundDevice::findChannel(platform::Handles::Id owner, int voice) const {
  for (const Channel& ch : channels_)
    if (ch.inUse && ch.voice == voice && ch.owner == owner) return &ch;
  return nullptr;
}

// Channels below sourcesMade_ already own a source and are reused before a new one is made. The
// caller sets inUse; until then the channel still counts as free.
SoundDevice::Channel* SoundDevice::acquireChannel() {
  for (int i = 0; i < sourcesMade_; ++i)
    if (!channels_[static_cast<size_t>(i)].inUse) return &channels_[static_cast<size_t>(i)];
  if (sourcesMade_ >= kMaxChannels) return nullptr;
  Channel& ch = channels_[static_cast<size_t>(sourcesMade_)];
  alGetError();
  alGenSources(1, &ch.source);
  if (alGetError() != AL_NO_ERROR) {
    ch.source = 0;
    return nullptr;  // the device has no more sources to give
  }
  ++sourcesMade_;
  return &ch;
}

int SoundDevice::acquireStream() {
  for (size_t i = 0; i < streams_.size(); ++i) {
    // Unlike acquireChannel, this marks the slot as taken itself. -1 means none is free, and start
    // then uploads the clip whole.
    if (!streams_[i].inUse && streams_[i].buffers[0] != 0) {
      streams_[i].inUse = true;
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The cache is keyed by the clip's address, not its content. A refused clip is stored as 0, so the
// conversion and upload are not tried again before close empties the cache.
ALuint SoundDevice::bufferFor(const AudioClip& clip) {
  if (auto it = buffers_.find(&clip); it != buffers_.end()) return it->second;
  // First use of this clip: converted and uploaded once, kept for every later play.
  std::vector<int16_t> pcm(clip.frames() * static_cast<size_t>(deviceChannels(clip)));
  convertFrames(clip, 0, clip.frames(), pcm.data());
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, formatOf(clip), pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
               clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    if (buffer) alDeleteBuffers(1, &buffer);
    sayOnce(saidUploadFailed_, [&] { return "Sound: the device refused clip \"" + clip.name + "\"; it stays silent"; });
    buffers_.emplace(&clip, 0);
    return 0;
  }
  buffers_.emplace(&clip, buffer);
  return buffer;
}

// `out` must hold two floats per frame, left and right interleaved. Without a loopback context it
// is filled with silence, so the caller never reads stale samples.
void SoundDevice::render(float* out, int frames) {
  if (frames <= 0) return;
  if (!loopback_ || !context_) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    return;
  }
  alcRenderSamplesSOFT(device_, out, frames);
}

int SoundDevice::channelsInUse() const {
  return static_cast<int>(std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.inUse; }));
}

int SoundDevice::streamsInUse() const {
  return static_cast<int>(std::count_if(streams_.begin(), streams_.end(), [](const Stream& s) { return s.inUse; }));
}

// Reports what OpenAL holds, not what the scene asked for: the position is relative to the
// listener with z negated. A voice without a channel returns the default state with `found` unset.
SoundDevice::ChannelState SoundDevice::inspect(const AudioSource& source, int voice) const {
  ChannelState out;
  const Channel* ch = context_ ? findChannel(source.handle(), voice) : nullptr;
  if (!ch) return out;
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  out.found = true;
  ALint state = 0, looping = 0;
  alGetSourcei(ch->source, AL_SOURCE_STATE, &state);
  alGetSourcei(ch->source, AL_LOOPING, &looping);
  out.playing = state == AL_PLAYING;
  out.paused = state == AL_PAUSED;
  // Streams keep AL_LOOPING off even when they repeat, so their answer comes from the channel.
  out.looping = ch->stream >= 0 ? ch->loop : looping == AL_TRUE;
  out.streaming = ch->stream >= 0;
  alGetSourcef(ch->source, AL_GAIN, &out.gain);
  alGetSourcef(ch->source, AL_PITCH, &out.pitch);
  alGetSourcef(ch->source, AL_ROLLOFF_FACTOR, &out.rolloffFactor);
  alGetSource3f(ch->source, AL_POSITION, &out.position.x, &out.position.y, &out.position.z);
  return out;
}

}  // namespace shift::app

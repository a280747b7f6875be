/*
 * Keeps playback as plain numbers: one main voice for the source's own clip and a fixed array of
 * one-shot voices, each with a position in seconds. Play and PlayOneShot fill a voice, advance
 * moves the active ones on and retires those that reach their end, and audibleVolume works out the
 * present gain from the settings, the listener's statics and the distance. While the source is
 * held, positions stand still and the gain is 0, but the voices stay active. OnEnable registers
 * with the scene's AudioSystem, whose frame step drives advance.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(AudioSource) {
  r.field<&AudioSource::clip>("clip");
  r.field<&AudioSource::volume>("volume");
  r.field<&AudioSource::pitch>("pitch");
  r.field<&AudioSource::loop>("loop");
  r.field<&AudioSource::mute>("mute");
  r.field<&AudioSource::playOnAwake>("playOnAwake");
  r.field<&AudioSource::ignoreListenerPause>("ignoreListenerPause");
  r.field<&AudioSource::spatialBlend>("spatialBlend");
  r.field<&AudioSource::minDistance>("minDistance");
  r.field<&AudioSource::maxDistance>("maxDistance");
  r.enumField<&AudioSource::rolloffMode>("rolloffMode", {"Logarithmic", "Linear"});
  r.enumField<&AudioSource::group>("group", {"Effects", "Music"});
  r.method<&AudioSource::Play>("Play");
  r.method<&AudioSource::Stop>("Stop");
  r.method<&AudioSource::Pause>("Pause");
  r.method<&AudioSource::UnPause>("UnPause");
  r.method<static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::PlayOneShot)>("PlayOneShot");
}

void AudioSource::Play() {
  // An empty name skips the lookup. Like an unknown one, it also ends the clip that was playing,
  // while one-shots go on.
  const AudioClip* c = clip.empty() ? nullptr : AudioLibrary::global().find(clip);
  if (!c) {
    Log::info("AudioSource on {}: {}", object().path(),
              clip.empty() ? std::string("Play without a clip") : "no audio clip named \"" + clip + "\"");
    main_.active = false;
    return;
  }
  // `clip` is a public field without a setter, so advance compares it with this copy to notice a
  // change.
  playingName_ = clip;
  // The raised serial makes replaying the same clip show as a new start; one-shots draw on the
  // same counter.
  main_ = Voice{c, 0, 1, ++serial_, true};
  // Starting the clip lifts an earlier Pause(), for the one-shots too, as they share the flag.
  // PlayOneShot leaves it set.
  paused_ = false;
}

void AudioSource::PlayOneShot(const std::string& clipName) { PlayOneShot(clipName, 1); }

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  const AudioClip* c = AudioLibrary::global().find(clipName);
  if (!c) {
    Log::info("AudioSource on {}: PlayOneShot of unknown audio clip \"{}\"", object().path(), clipName);
    return;
  }
  // A free voice, else the one that has played longest.
  Voice* slot = &oneShots_[0];
  // One-shots all advance by the same step, so the greatest position marks the earliest start; on
  // a tie the lower index gives way.
  for (Voice& v : oneShots_) {
    if (!v.active) {
      slot = &v;
      break;
    }
    if (v.time > slot->time) slot = &v;
  }
  *slot = Voice{c, 0, volumeScale, ++serial_, true};
}

void AudioSource::Stop() {
  main_.active = false;
  main_.time = 0;
  for (Voice& v : oneShots_) v.active = false;
  // PlayOneShot does not clear the flag itself, so without this a one-shot after Pause() and
  // Stop() would be held.
  paused_ = false;
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const { return main_.active || oneShotCount() > 0; }

bool AudioSource::isHeld() const {
  // A full-screen card holds even the sounds that ignore the game's own pause.
  const bool interrupted = Engine::hasCurrent() && Engine::current().time().interrupted;
  // ignoreListenerPause exempts the source from the listener's pause alone.
  return paused_ || interrupted || (AudioListener::pause && !ignoreListenerPause);
}

void AudioSource::setTime(float seconds) {
  // Without an active clip there is no length to clamp to, so the call does nothing. A seek to the
  // very end is allowed; the next advance that is not held then ends or wraps the clip.
  if (main_.active && main_.clip) main_.time = std::clamp(seconds, 0.0f, main_.clip->length());
}

int AudioSource::oneShotCount() const {
  return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.active; }));
}

float AudioSource::rolloffAt(float d) const {
  // Keeps lo above zero for the division below and hi no smaller than lo, as clamp requires. With
  // distances 1 and 500, d = 4 gives 1 / 4 = 0.25 logarithmic and 1 - 3 / 499, about 0.994,
  // linear.
  const float lo = std::max(minDistance, 1e-3f), hi = std::max(maxDistance, lo);
  d = std::clamp(d, lo, hi);
  if (rolloffMode == AudioRolloff::Linear) return hi > lo ? 1.0f - (d - lo) / (hi - lo) : 1.0f;
  return lo / d;
}

float AudioSource::groupVolume() const {
  return std::clamp(group == AudioGroup::Music ? AudioListener::musicVolume : AudioListener::effectsVolume, 0.0f, 1.0f);
}

float AudioSource::audibleVolume() const {
  if (mute || !isPlaying() || isHeld()) return 0;
  float gain = std::clamp(volume, 0.0f, 1.0f) * AudioListener::volume * groupVolume();
  const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  // With no system or no listener there is no distance to measure, and the gain stays as for flat
  // 2D.
  if (blend > 0 && object().scene().system<AudioSystem>()) {
    if (AudioListener* l = object().scene().system<AudioSystem>()->listener()) {
      const float d = glm::length(transform().position() - l->transform().position());
      // Blends between no rolloff and all of it: rolloff 0.25 at blend 0.5 gives 1 + (0.25 - 1) *
      // 0.5 = 0.625.
      gain *= 1.0f + (rolloffAt(d) - 1.0f) * blend;
    }
  }
  return gain;
}

void AudioSource::advance(float dt) {
  // Assigning another clip stops the one that plays, as the device would.
  if (main_.active && clip != playingName_) main_.active = false;
  // Comes after the clip check, so assigning another clip ends the voice even while the source is
  // held.
  if (isHeld() || dt <= 0) return;
  const float step = dt * std::max(0.0f, pitch);
  if (main_.active) {
    const float len = main_.clip->length();
    main_.time += step;
    if (main_.time >= len) {
      // fmod keeps the overshoot, so loops stay in time: a 2 s clip at 1.95 s with a step of 0.1
      // goes on at 0.05. An empty clip ends even when looping, since fmod by 0 gives NaN.
      if (loop && len > 0) main_.time = std::fmod(main_.time, len);
      else {
        main_.active = false;
        main_.time = 0;
      }
    }
  }
  // `loop` has no effect on one-shots; each ends at its clip's length.
  for (Voice& v : oneShots_) {
    if (!v.active) continue;
    v.time += step;
    if (v.time >= v.clip->length()) v.active = false;
  }
}

void AudioSource::OnEnable() {
  if (auto* s = object().scene().system<AudioSystem>()) s->addSource(*this);
  // Runs at every enable, and OnDisable stops everything, so a source switched off and on begins
  // its clip afresh.
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (auto* s = object().scene().system<AudioSystem>()) s->removeSource(*this);
}

void AudioSource::OnDestroy() {
  if (auto* s = object().scene().system<AudioSystem>()) s->removeSource(*this);
}

}  // namespace shift::platform

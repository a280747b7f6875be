#pragma once
// AudioSource: one sound emitter on an object, as plain state that the device
// layer mirrors. Play starts the clip from its start; PlayOneShot layers a clip
// over whatever plays (overlapping shots overlap, up to kMaxOneShots at once,
// the oldest giving way); Stop ends both. Playback positions advance in real
// (unscaled) time, so music plays on while game time stands still, and stand
// still while AudioListener::pause is on, also for sources started during the
// pause: they begin when it is lifted.
#include <array>
#include <cstdint>
#include <string>

#include "platform/scene/Object.h"

namespace shift::platform {

struct AudioClip;

enum class AudioRolloff { Logarithmic, Linear };
// Which of the player's volume settings a source follows.
enum class AudioGroup { Effects, Music };

class AudioSource : public Component {
  SHIFT_CLASS(AudioSource, Component)

 public:
  static constexpr int kMaxOneShots = 8;

  // One playing sound: the source's own clip or a one-shot.
  struct Voice {
    const AudioClip* clip = nullptr;
    float time = 0;         // seconds into the clip
    float volumeScale = 1;
    uint32_t serial = 0;    // changes on every start, so a device can tell a restart
    bool active = false;
  };

  std::string clip;             // clip name in the AudioLibrary; changing it stops the clip playing
  float volume = 1;             // 0..1
  float pitch = 1;              // playback speed (and so pitch); negatives count as 0
  bool loop = false;
  bool mute = false;            // silent but still advancing
  bool playOnAwake = true;      // plays when the object becomes active
  bool ignoreListenerPause = false;
  float spatialBlend = 0;       // 0 = flat 2D, 1 = fully 3D
  float minDistance = 1;        // full volume inside this distance
  float maxDistance = 500;      // no further attenuation beyond this
  AudioRolloff rolloffMode = AudioRolloff::Logarithmic;
  AudioGroup group = AudioGroup::Effects;

  // Plays `clip` from its start; an unknown or empty clip name is logged and nothing plays.
  void Play();
  // Plays a clip once over anything playing, at volume x volumeScale; unknown names are logged.
  void PlayOneShot(const std::string& clipName);
  void PlayOneShot(const std::string& clipName, float volumeScale);
  // Stops the clip and every one-shot.
  void Stop();
  // Holds the clip where it is / lets it go on.
  void Pause();
  void UnPause();
  // True while the clip or any one-shot plays (also while held by a pause).
  bool isPlaying() const;
  // True while held by Pause(), by the global pause or by a full-screen interruption.
  bool isHeld() const;
  // Seconds into the clip (0 when stopped).
  float time() const { return main_.active ? main_.time : 0.0f; }
  // Moves the clip's playback position (clamped into the clip).
  void setTime(float seconds);
  // The source's own voice and the one-shots, for the device layer and tests.
  const Voice& mainVoice() const { return main_; }
  const std::array<Voice, kMaxOneShots>& oneShots() const { return oneShots_; }
  // Number of one-shots playing.
  int oneShotCount() const;
  // What the listener hears of this source now: volume x global volume x its group's volume x
  // distance rolloff (blended by spatialBlend); 0 when muted, held or not playing.
  float audibleVolume() const;
  // The listener's volume for this source's group (AudioListener::musicVolume or effectsVolume), 0..1.
  float groupVolume() const;
  // Distance attenuation alone (1 at or inside minDistance).
  float rolloffAt(float distance) const;

  // Advances playback by realDt seconds; called by the audio system once a frame.
  void advance(float realDt);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Voice main_;
  std::array<Voice, kMaxOneShots> oneShots_{};
  std::string playingName_;  // the clip name main_ was started from
  bool paused_ = false;
  uint32_t serial_ = 0;
};

}  // namespace shift::platform

#pragma once
// Animation: the legacy clip player. It holds clips by name, plays one, or
// cross-fades to one over a time (the others fade out and stop), writes the
// weighted pose onto the object's hierarchy and fires clip events as messages.
// Disabling it freezes playback; enabling it again resumes. Unknown clip names
// are logged and ignored.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPlayback.h"
#include "platform/core/List.h"

namespace shift::platform {

// Playback state of one clip of an Animation.
struct AnimationState {
  const AnimationClip* clip = nullptr;
  float time = 0;          // unwrapped seconds played
  float lastTime = 0;      // time before the latest step
  float speed = 1;
  float weight = 0;
  float targetWeight = 0;
  float fadeRate = 0;      // weight change per second toward targetWeight; 0 = at once
  bool playing = false;
  ClipBinding binding;
  bool bound = false;
};

class Animation : public AnimatedComponent {
  SHIFT_CLASS(Animation, Component)

 public:
  std::string clip;               // the default clip, played by Play() and on enable
  List<std::string> clips;        // every clip this player knows, by AnimationLibrary name
  bool playAutomatically = true;  // play the default clip when enabled with nothing playing

  // Plays the default clip from its start, stopping all others.
  void Play();
  // Plays the named clip from its start at full weight, stopping all others; a name that is
  // not among the clips is logged and changes nothing.
  void Play(const std::string& name);
  // Fades the named clip in to full weight over fadeLength seconds (from where it is, or from
  // its start when it was not playing) and every other clip out; faded-out clips stop.
  void CrossFade(const std::string& name, float fadeLength = 0.3f);
  // Stops every clip (the pose stays where it is).
  void Stop();
  // Stops one clip.
  void Stop(const std::string& name);
  // True while any clip plays.
  bool isPlaying() const;
  // True while the named clip plays.
  bool IsPlaying(std::string_view name) const;
  // Playback state of a clip by name, or nullptr.
  AnimationState* state(std::string_view name);
  const AnimationState* state(std::string_view name) const;
  // Current weight of a clip (0 when unknown or stopped).
  float weight(std::string_view name) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void evaluate(float dt) override;

 private:
  void resolve();
  AnimationState* find(std::string_view name, bool warn);
  std::vector<AnimationState> states_;
  std::vector<std::string> names_;
  bool resolved_ = false;
  bool autoPlayPending_ = false;
  std::string resolvedClip_;        // the fields the states were built from
  std::vector<std::string> resolvedClips_;
  PoseMixer mixer_;
};

}  // namespace shift::platform

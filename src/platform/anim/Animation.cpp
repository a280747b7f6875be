/*
 * Keeps one playback state per known clip and blends the playing ones into a pose. Play, CrossFade
 * and Stop only change flags, times and weights; evaluate does the work, first advancing the
 * states and applying the mixed pose, then firing clip events in a second pass. Lookups go through
 * resolve, which rebuilds the states when the clip fields have changed.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/anim/AnimationLibrary.h"
#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"

namespace shift::platform {

SHIFT_REGISTER(Animation) {
  r.field<&Animation::clip>("clip");
  r.field<&Animation::clips>("clips");
  r.field<&Animation::playAutomatically>("playAutomatically");
  r.method<static_cast<void (Animation::*)(const std::string&)>(&Animation::Play)>("Play");
  r.method<static_cast<void (Animation::*)()>(&Animation::Stop)>("Stop");
}

void Animation::resolve() {
  // The fields may be set after Awake (code-built objects): follow them.
  if (resolved_ && clip == resolvedClip_ && std::equal(clips.begin(), clips.end(), resolvedClips_.begin(), resolvedClips_.end()))
    return;
  resolved_ = true;
  resolvedClip_ = clip;
  resolvedClips_.assign(clips.begin(), clips.end());
  // A rebuild discards all playback and bindings, so running clips stop and pointers obtained from
  // state() earlier become invalid.
  states_.clear();
  names_.clear();
  // Names and states are pushed together and share an index, which find relies on. Empty, repeated
  // and unknown names are skipped, so a default clip also listed in clips gets one state.
  auto addName = [&](const std::string& n) {
    if (n.empty() || std::find(names_.begin(), names_.end(), n) != names_.end()) return;
    const AnimationClip* c = AnimationLibrary::global().findClip(n);
    if (!c) {
      Log::info("Animation on {}: no animation clip named \"{}\"", object().path(), n);
      return;
    }
    names_.push_back(n);
    AnimationState s;
    s.clip = c;
    states_.push_back(std::move(s));
  };
  addName(clip);
  for (const std::string& n : clips) addName(n);
}

AnimationState* Animation::find(std::string_view name, bool warn) {
  resolve();
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return &states_[i];
  if (warn) Log::info("Animation on {}: the clip \"{}\" is not among its clips", object().path(), name);
  return nullptr;
}

AnimationState* Animation::state(std::string_view name) { return find(name, false); }
const AnimationState* Animation::state(std::string_view name) const {
  return const_cast<Animation*>(this)->find(name, false);
}

void Animation::Play() {
  if (!clip.empty()) Play(clip);
}

void Animation::Play(const std::string& name) {
  AnimationState* s = find(name, true);
  if (!s) return;
  // Every state is cleared first, including the chosen one, so an unfinished fade leaves no weight
  // behind.
  for (AnimationState& o : states_) {
    o.playing = false;
    o.weight = o.targetWeight = 0;
  }
  s->playing = true;
  s->time = 0;
  s->weight = s->targetWeight = 1;
  s->fadeRate = 0;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
  AnimationState* s = find(name, true);
  if (!s) return;
  // The rate is weight per second: a fadeLength of 0.5 gives 2, so a step of 0.1 s moves a weight
  // by 0.2. Zero or less gives rate 0, which switches at once.
  const float rate = fadeLength > 0 ? 1.0f / fadeLength : 0.0f;
  for (AnimationState& o : states_) {
    if (&o == s || !o.playing) continue;
    o.targetWeight = 0;
    o.fadeRate = rate;
    if (rate == 0) {
      o.playing = false;
      o.weight = 0;
    }
  }
  // A clip that is already playing, even one fading out, keeps its time and weight, so turning a
  // fade around causes no jump.
  if (!s->playing) {
    s->playing = true;
    s->time = 0;
    s->weight = 0;
  }
  s->targetWeight = 1;
  s->fadeRate = rate;
  if (rate == 0) s->weight = 1;
}

void Animation::Stop() {
  resolve();
  for (AnimationState& s : states_) {
    s.playing = false;
    s.weight = s.targetWeight = 0;
  }
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = find(name, true)) {
    s->playing = false;
    s->weight = s->targetWeight = 0;
  }
}

bool Animation::isPlaying() const {
  const_cast<Animation*>(this)->resolve();
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing; });
}

bool Animation::IsPlaying(std::string_view name) const {
  const AnimationState* s = state(name);
  return s && s->playing;
}

float Animation::weight(std::string_view name) const {
  const AnimationState* s = state(name);
  return s && s->playing ? s->weight : 0.0f;
}

void Animation::evaluate(float dt) {
  resolve();
  // Automatic play yields to a clip that was started before this first evaluation.
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    if (!isPlaying()) Play();
  }
  mixer_.begin();
  for (AnimationState& s : states_) {
    if (!s.playing) continue;
    if (s.fadeRate > 0) s.weight = math::moveTowards(s.weight, s.targetWeight, s.fadeRate * dt);
    else s.weight = s.targetWeight;
    // Both weights are tested so that a clip beginning its fade-in at weight 0 is not stopped as
    // if it had faded out.
    if (s.weight <= 0 && s.targetWeight <= 0) {
      s.playing = false;
      continue;
    }
    s.lastTime = s.time;
    s.time += dt * s.speed;
    // Capping the time makes the end test below exact: at length 2, a step of 0.1 from 1.95 stops
    // at 2. Looping clips keep counting up, so their events can be told apart by pass.
    if (!s.clip->loop) s.time = std::min(s.time, s.clip->length);
    // Binding waits until a clip first plays and is then reused until the states are rebuilt.
    if (!s.bound) {
      s.bound = true;
      bindClip(s.binding, *s.clip, object(), *this);
    }
    mixer_.add(s.binding, s.clip->localTime(s.time), s.weight, false);
  }
  mixer_.apply();
  // Times are taken before events run: a receiver may start or stop clips.
  for (size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = states_[i];
    if (!s.playing) continue;
    // Copied because a receiver may restart this clip and reset its time while events are firing.
    const float to = s.time, from = s.lastTime;
    const bool ended = !s.clip->loop && to >= s.clip->length;
    if (dt > 0) fireClipEvents(*s.clip, from, to, *this);
    // A clip that played to its end holds its last pose and stops.
    if (ended && states_[i].playing) states_[i].playing = false;
  }
}

void Animation::Awake() { resolve(); }

void Animation::OnEnable() {
  joinAnimation();
  // Deferred to the first evaluation so fields set right after creation still count.
  autoPlayPending_ = playAutomatically;
}

// Leaving touches no state, so times and weights are still there when the component is enabled
// again.
void Animation::OnDisable() { leaveAnimation(); }
void Animation::OnDestroy() { leaveAnimation(); }

}  // namespace shift::platform

/*
 * Plays a controller's states on an object: evaluate() picks a transition, advances time, mixes
 * the current and next clips, applies root motion and fires clip events. Parameter access, state
 * changes and evaluate() first go through ready(), which resolves the controller lazily and sizes
 * values_, bindings_ and bound_ to match it. Setters store parameters as floats in values_, where
 * conditionsHold() and stateSpeed() read them on the next evaluation. next_ is -1 unless a blend
 * is running.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/RootMotionReceiver.h"
#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(Animator) {
  r.field<&Animator::controller>("controller");
  r.field<&Animator::applyRootMotion>("applyRootMotion");
  r.field<&Animator::speed>("speed");
  r.method<&Animator::SetTrigger>("SetTrigger");
  r.method<&Animator::ResetTrigger>("ResetTrigger");
  r.method<&Animator::Play>("Play");
}

namespace {
// The state name getters return by reference and need a lasting object when there is no state.
const std::string kEmpty;
}

// Resolves the controller on first use and again when the `controller` field changes, then reports
// whether there is a state to play. A failed lookup also counts as resolved, so a missing name is
// logged once and not searched for again until the field changes.
bool Animator::ready() const {
  // The field may be set after Awake (code-built objects): follow it.
  if (resolved_ && !codeController_ && controller != resolvedName_) {
    resolved_ = false;
    ctrl_ = nullptr;
  }
  if (!resolved_) {
    resolved_ = true;
    resolvedName_ = controller;
    // A ctrl_ already set here came from setController() and takes precedence over the name.
    if (!ctrl_ && !controller.empty()) {
      ctrl_ = AnimationLibrary::global().findController(controller);
      if (!ctrl_) Log::info("Animator on {}: no animator controller named \"{}\"", object().path(), controller);
    }
    if (ctrl_) {
      values_.clear();
      for (const AnimatorParameter& p : ctrl_->parameters) values_.push_back(p.defaultValue);
      bindings_.assign(ctrl_->states.size(), ClipBinding{});
      bound_.assign(ctrl_->states.size(), false);
      current_ = ctrl_->states.empty() ? -1 : ctrl_->defaultState;
    }
  }
  return ctrl_ != nullptr && current_ >= 0;
}

// Stores the pointer without taking ownership, so the controller must outlive its use here.
// Parameter values and the current state are set up by the next ready(). Null counts as resolved,
// leaving nothing to play while `controller` still equals resolvedName_.
void Animator::setController(const AnimatorController* c) {
  ctrl_ = c;
  codeController_ = c != nullptr;
  resolved_ = false;
  next_ = -1;
  time_ = nextTime_ = 0;
  if (!c) resolved_ = true;
}

const AnimatorController* Animator::controllerData() const { return ready() ? ctrl_ : nullptr; }

// Remembers the name alone, not the message, so a name logged as a missing parameter is not logged
// again as a missing state.
void Animator::warnOnce(std::string_view name, const char* what) const {
  for (const std::string& w : warned_)
    if (w == name) return;
  warned_.emplace_back(name);
  Log::info("Animator on {}: {} \"{}\"", object().path(), what, name);
}

// Gives the index into values_, or -1 after a warning. Float and Int are interchangeable, while
// Bool and Trigger each match just themselves: SetInteger works on a float parameter, SetBool on a
// trigger does not.
int Animator::param(std::string_view name, ParameterType want) const {
  if (!ready()) return -1;
  const int i = ctrl_->findParameter(name);
  if (i < 0) {
    warnOnce(name, "controller has no parameter");
    return -1;
  }
  const ParameterType have = ctrl_->parameters[static_cast<size_t>(i)].type;
  const bool numeric = want == ParameterType::Float || want == ParameterType::Int;
  const bool haveNumeric = have == ParameterType::Float || have == ParameterType::Int;
  if (numeric != haveNumeric || (want == ParameterType::Trigger) != (have == ParameterType::Trigger)) {
    warnOnce(name, "parameter has another type:");
    return -1;
  }
  return i;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = param(name, ParameterType::Bool); i >= 0) values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = param(name, ParameterType::Float); i >= 0) values_[static_cast<size_t>(i)] = value;
}
// Stored as a float, so whole numbers beyond 16777216 may be rounded.
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = param(name, ParameterType::Int); i >= 0) values_[static_cast<size_t>(i)] = static_cast<float>(value);
}
// The trigger stays set until a transition that tests it is taken or ResetTrigger() clears it, so
// one set during a blend can still act afterwards.
void Animator::SetTrigger(const std::string& name) {
  if (int i = param(name, ParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = param(name, ParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 0;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = param(name, ParameterType::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = param(name, ParameterType::Float);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const int i = param(name, ParameterType::Int);
  return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}
// Asks without the warning that param() logs for an unknown name.
bool Animator::hasParameter(std::string_view name) const { return ready() && ctrl_->findParameter(name) >= 0; }

const std::string& Animator::currentStateName() const {
  return ready() ? ctrl_->states[static_cast<size_t>(current_)].name : kEmpty;
}
const std::string& Animator::nextStateName() const {
  return ready() && next_ >= 0 ? ctrl_->states[static_cast<size_t>(next_)].name : kEmpty;
}
// Share of the next state in the mix: 0.1 s into a 0.4 s blend gives 0.25.
float Animator::transitionWeight() const {
  if (next_ < 0) return 0;
  return blendDuration_ > 0 ? std::min(1.0f, blendElapsed_ / blendDuration_) : 1.0f;
}
// Not wrapped for looping states: 5 s into a looping clip of length 2 gives 2.5. A state without a
// clip, or with one of zero length, counts as finished at 1.
float Animator::normalizedTime() const {
  if (!ready()) return 0;
  const AnimationClip* clip = ctrl_->states[static_cast<size_t>(current_)].clip;
  return clip && clip->length > 0 ? time_ / clip->length : 1.0f;
}

void Animator::Play(const std::string& state) {
  if (!ready()) return;
  const int s = ctrl_->findState(state);
  if (s < 0) return warnOnce(state, "controller has no state");
  current_ = s;
  next_ = -1;
  time_ = 0;
}

// During a running blend this drops the old target and fades again from the current state at
// weight 0.
void Animator::CrossFade(const std::string& state, float duration) {
  if (!ready()) return;
  const int s = ctrl_->findState(state);
  if (s < 0) return warnOnce(state, "controller has no state");
  startTransition(s, duration);
}

// Clears just the flags; binding() calls bindClip() again when a state is next mixed.
void Animator::rebind() {
  std::fill(bound_.begin(), bound_.end(), false);
}

// Binds a state's clip on first use, so states that are not entered cost no lookup. The index must
// be valid for the controller in ctrl_.
ClipBinding& Animator::binding(int state) {
  const size_t i = static_cast<size_t>(state);
  if (!bound_[i]) {
    bound_[i] = true;
    if (const AnimationClip* clip = ctrl_->states[i].clip) bindClip(bindings_[i], *clip, object(), *this);
  }
  return bindings_[i];
}

// All conditions must hold, and an empty list passes. Since normalizedTime() is not wrapped, a
// looping state that has passed an exit time of 0.9 still satisfies it in later loops.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const float v = values_[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v != 0; break;
      case ConditionMode::IfNot: ok = v == 0; break;
      case ConditionMode::Greater: ok = v > c.threshold; break;
      case ConditionMode::Less: ok = v < c.threshold; break;
      case ConditionMode::Equals: ok = v == c.threshold; break;
      case ConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
  return true;
}

// A duration of 0 or less cuts straight to the target. Otherwise the current state keeps playing
// while the target fades in from its start.
void Animator::startTransition(int to, float duration) {
  if (duration <= 0) {
    current_ = to;
    next_ = -1;
    time_ = 0;
    return;
  }
  next_ = to;
  nextTime_ = 0;
  blendElapsed_ = 0;
  blendDuration_ = duration;
}

// Carries nextTime_ over so that the incoming clip continues where the blend left it. Needs a
// valid next_.
void Animator::finishTransition() {
  current_ = next_;
  time_ = nextTime_;
  next_ = -1;
}

// Multiplies the factors: state speed 2, animator speed 0.5 and a parameter at 3 give 3.
float Animator::stateSpeed(int state) const {
  const AnimatorState& s = ctrl_->states[static_cast<size_t>(state)];
  float v = s.speed * speed;
  if (s.speedParameter >= 0) v *= values_[static_cast<size_t>(s.speedParameter)];
  return v;
}

// Searched at each use, so enabling or disabling a receiver takes effect at once. The first
// enabled one wins.
RootMotionReceiver* Animator::receiver() const {
  for (const auto& c : object().components())
    if (auto* r = dynamic_cast<RootMotionReceiver*>(c.get()); r && c->enabled()) return r;
  return nullptr;
}

void Animator::evaluate(float dt) {
  if (!ready()) return;
  // Transitions are chosen on the state as it stood at the end of the last frame.
  if (next_ < 0)
    for (const AnimatorTransition& t : ctrl_->transitions) {
      if (t.from >= 0 && t.from != current_) continue;
      // Without this, an any-state transition whose condition stays true would restart its own
      // target again and again.
      if (t.from < 0 && t.to == current_) continue;
      if (!conditionsHold(t)) continue;
      // Triggers are cleared just for the transition taken; a rejected one leaves them set for the
      // candidates after it.
      for (const AnimatorCondition& c : t.conditions)
        if (ctrl_->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
          values_[static_cast<size_t>(c.parameter)] = 0;
      startTransition(t.to, t.duration);
      break;
    }

  // Saved before time advances: root motion needs the interval from the old to the new time, and
  // finishTransition() overwrites current_ and next_.
  const int cur = current_, nxt = next_;
  const float curFrom = time_, nxtFrom = nextTime_;
  time_ += dt * stateSpeed(cur);
  float weight = 0;
  if (nxt >= 0) {
    nextTime_ += dt * stateSpeed(nxt);
    blendElapsed_ += dt;
    weight = transitionWeight();
  }

  const AnimatorState& cs = ctrl_->states[static_cast<size_t>(cur)];
  const AnimatorState* ns = nxt >= 0 ? &ctrl_->states[static_cast<size_t>(nxt)] : nullptr;
  auto localTime = [](const AnimatorState& s, float t) {
    if (!s.clip || s.clip->length <= 0) return 0.0f;
    return s.loop ? math::repeat(t, s.clip->length) : math::clamp(t, 0.0f, s.clip->length);
  };
  // A non-looping state's unwrapped time stops at its end so its end events fire once.
  auto clampEnd = [](const AnimatorState& s, float& t) {
    if (s.clip && !s.loop) t = std::min(t, s.clip->length);
  };
  clampEnd(cs, time_);
  if (ns) clampEnd(*ns, nextTime_);

  mixer_.begin();
  // The two weights add up to 1. A state without a clip adds nothing to the mixer.
  if (cs.clip) mixer_.add(binding(cur), localTime(cs, time_), 1.0f - weight, applyRootMotion);
  if (ns && ns->clip) mixer_.add(binding(nxt), localTime(*ns, nextTime_), weight, applyRootMotion);
  mixer_.apply();

  if (applyRootMotion) {
    RootMotion rm;
    auto addMotion = [&](const AnimatorState& s, float from, float to, float w) {
      if (s.clip) rm.add(*s.clip, from, to, w);
    };
    addMotion(cs, curFrom, time_, 1.0f - weight);
    if (ns) addMotion(*ns, nxtFrom, nextTime_, weight);
    if (rm.any) {
      Transform& tr = transform();
      // Turns the local movement into world space using the rotation from before this frame's
      // turn.
      const Vec3 worldDelta = tr.rotation() * rm.localDelta;
      const Quat turn = math::angleAxis(rm.yawDelta, Vec3(0, 1, 0));
      // An enabled receiver takes over the motion, and the transform is then not moved here.
      if (RootMotionReceiver* r = receiver()) {
        r->applyRootMotion(worldDelta, turn);
      } else {
        tr.setPosition(tr.position() + worldDelta);
        tr.setRotation(tr.rotation() * turn);
      }
    }
  }

  // The frame that reaches the full duration is still mixed as a blend, with the target at weight
  // 1, before the target becomes current.
  if (nxt >= 0 && blendElapsed_ >= blendDuration_) finishTransition();

  // Events last: a receiver may change parameters, states or even disable this animator.
  if (cs.clip && dt > 0) fireClipEvents(*cs.clip, curFrom, time_, *this);
  if (ns && ns->clip && dt > 0) fireClipEvents(*ns->clip, nxtFrom, nextTime_, *this);
}

void Animator::Awake() { ready(); }
void Animator::OnEnable() { joinAnimation(); }
void Animator::OnDisable() { leaveAnimation(); }
// Leaving again after OnDisable does no harm, because remove() ignores a component it does not
// find.
void Animator::OnDestroy() { leaveAnimation(); }

}  // namespace shift::platform

#pragma once
// Animator: the state machine component. It plays the states of a named
// controller (AnimationLibrary), switching on its bool, float, int and trigger
// parameters with blended transitions, writes the pose of its clips onto the
// object's hierarchy, moves the object by the clips' root motion when
// applyRootMotion is set (through a RootMotionReceiver on the object, such as the
// character controller, or else the transform), and fires clip events as
// messages to the object's components. Disabling it freezes it where it is.
//
// Unknown parameter names are logged once per animator and otherwise ignored;
// an unknown controller is logged once and the animator stays still.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayback.h"

namespace shift::platform {

class RootMotionReceiver;

class Animator : public AnimatedComponent {
  SHIFT_CLASS(Animator, Component)

 public:
  std::string controller;        // controller name in the AnimationLibrary
  bool applyRootMotion = false;  // root curves move the object instead of posing it
  float speed = 1;               // multiplies every state's speed

  // Parameter setters; unknown names (or a type mismatch) are logged once and ignored.
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  // Sets a trigger; it stays set until a transition consumes it or ResetTrigger.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // Parameter getters; unknown names read false / 0.
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  // True when the controller has a parameter of that name.
  bool hasParameter(std::string_view name) const;

  // Jumps to a state now, from its start; unknown names are logged and ignored.
  void Play(const std::string& state);
  // Blends from the current state to `state` over duration seconds.
  void CrossFade(const std::string& state, float duration);

  // Uses a controller object directly (code-built); replaces the named one.
  void setController(const AnimatorController* c);
  // The controller in use, or nullptr.
  const AnimatorController* controllerData() const;
  // Name of the current state ("" without a controller).
  const std::string& currentStateName() const;
  // Name of the state being blended in, or "" when not in a transition.
  const std::string& nextStateName() const;
  // True while a transition blends two states.
  bool isInTransition() const { return next_ >= 0; }
  // Weight of the state being blended in (0..1); 0 outside transitions.
  float transitionWeight() const;
  // Played time of the current state divided by its clip length (not wrapped).
  float normalizedTime() const;
  // Seconds played in the current state (not wrapped).
  float stateTime() const { return time_; }
  // Re-resolves the clips' targets (after the hierarchy changed).
  void rebind();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void evaluate(float dt) override;

 private:
  bool ready() const;
  int param(std::string_view name, ParameterType want) const;
  void warnOnce(std::string_view name, const char* what) const;
  bool conditionsHold(const AnimatorTransition& t) const;
  void startTransition(int to, float duration);
  float stateSpeed(int state) const;
  ClipBinding& binding(int state);
  void finishTransition();
  RootMotionReceiver* receiver() const;

  mutable const AnimatorController* ctrl_ = nullptr;
  mutable bool resolved_ = false;
  mutable std::string resolvedName_;  // the controller field the data was resolved from
  bool codeController_ = false;       // set through setController, not by name
  mutable std::vector<float> values_;
  mutable std::vector<std::string> warned_;
  mutable std::vector<ClipBinding> bindings_;
  mutable std::vector<bool> bound_;
  mutable int current_ = -1;
  int next_ = -1;
  float time_ = 0;
  float nextTime_ = 0;
  float blendElapsed_ = 0;
  float blendDuration_ = 0;
  PoseMixer mixer_;
};

}  // namespace shift::platform

#pragma once
// Data of an animator state machine: parameters, states and transitions.
// Authored as JSON next to the clips (see AnimationLibrary), shared by every
// Animator that names it; the runtime state lives in each Animator.
#include <string>
#include <vector>

namespace shift::platform {

class AnimationClip;

enum class ParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

// How a condition compares its parameter: If / IfNot for bools and triggers,
// Greater / Less / Equals / NotEqual against threshold for floats and ints.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into AnimatorController::parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // state index; -1 is "any state"
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1;   // normalised time of the source state the transition waits for
  float duration = 0;   // blend time in seconds
};

struct AnimatorState {
  std::string name;
  const AnimationClip* clip = nullptr;  // may be null: an empty state holds the pose
  float speed = 1;
  int speedParameter = -1;  // float parameter multiplying speed, or -1
  bool loop = false;        // from the clip unless the state says otherwise
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // any-state ones are checked first, then in order
  int defaultState = 0;

  // Index of the parameter or state with this name, or -1.
  int findParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
      if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
  }
  int findState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
      if (states[i].name == n) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace shift::platform

#pragma once
// The game's error policy: a behaviour call that meets an unset reference, a
// destroyed object or an index outside a list throws one of these from a
// checked accessor (Ref<T>::get, List<T>::at/[]). The frame loop catches it per
// callback, logs one line naming class, method, object and cause, and goes on.
// Steps already done stay done. Nothing here is swallowed silently.
#include <stdexcept>
#include <string>

namespace shift::platform {

// Base of every error a behaviour call may raise on bad content or state.
class GameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An editor-set reference was never set, or its object was destroyed.
class MissingReference : public GameError {
 public:
  using GameError::GameError;
};

// An index outside a list.
class IndexOutOfRange : public GameError {
 public:
  using GameError::GameError;
};

// A name (method, class, scene, axis) that nothing answers to.
class UnknownName : public GameError {
 public:
  using GameError::GameError;
};

}  // namespace shift::platform

#pragma once
// StretcherManager1: its process-wide state. Statics start at zero when the process starts, and no
// scene load resets them.
#include "platform/scene/Object.h"

namespace shift::game {

class StretcherManager1 : public platform::Behaviour {
  SHIFT_CLASS(StretcherManager1, platform::Behaviour)

 public:
  // The stretcher team has reached the hospital's entry point.
  static inline bool isenterr = false;
};

}  // namespace shift::game

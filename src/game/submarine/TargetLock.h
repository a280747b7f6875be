#pragma once
// TargetLock: sits on the submarine's guided torpedo beside its MissileController and, before
// the first frame, locks the missile onto the target (TorpedoTarget) closest to its nose inside
// the missile's own lock cone and range, so a guided torpedo chases what it was aimed at rather
// than the submarine that fired it. With no target in the cone it locks onto nothing, and the missile
// counts down and detonates.
#include "platform/scene/Object.h"

namespace shift::game {

class TargetLock : public platform::Behaviour {
  SHIFT_CLASS(TargetLock, platform::Behaviour)

 public:
  void Start() override;
};

}  // namespace shift::game

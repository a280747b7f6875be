#pragma once
// DestroyByTime: removes its scene object once lifeTime seconds of game time have passed since
// it was last enabled (strictly more than lifeTime). Disabling and enabling restarts the count;
// with the time scale at 0 the count stands still.
#include "platform/scene/Object.h"

namespace shift::game {

class DestroyByTime : public platform::Behaviour {
  SHIFT_CLASS(DestroyByTime, platform::Behaviour)

 public:
  float lifeTime = 0;
  float startTime = 0;

  void OnEnable() override;
  void Update() override;
};

}  // namespace shift::game

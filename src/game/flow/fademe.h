#pragma once
// fademe: fades the image on its object in from transparent to the opacity the scene data gave
// it, over fadeTime seconds of real time (so it also fades on screens where the game is paused).
#include "platform/scene/Object.h"

namespace shift::game {

class fademe : public platform::Behaviour {
  SHIFT_CLASS(fademe, platform::Behaviour)

 public:
  float fadeTime = 0.5f;

  void Start() override;
  void Update() override;

 private:
  float targetAlpha_ = 1;
  float elapsed_ = 0;
  bool fading_ = false;
};

}  // namespace shift::game

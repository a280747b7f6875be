#pragma once
// AudioListener: the ears, usually on the active camera; the most recently enabled
// one is used. Its statics are process-wide: `pause` holds every source (those
// started while it is on too) until it is turned off; `volume` scales everything, and
// `musicVolume` and `effectsVolume` the sources of each group (the player's two settings).
#include "platform/scene/Object.h"

namespace shift::platform {

class AudioListener : public Component {
  SHIFT_CLASS(AudioListener, Component)

 public:
  static inline bool pause = false;
  static inline float volume = 1;
  static inline float musicVolume = 1;
  static inline float effectsVolume = 1;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace shift::platform

#pragma once
// The per-scene audio state: every enabled source and listener. It advances the
// sources once a frame (after LateUpdate) by the real frame time. A device layer
// reads sources() and listener() to mirror them into the sound device.
#include <vector>

#include "platform/scene/SceneSystem.h"

namespace shift::platform {

class AudioSource;
class AudioListener;

class AudioSystem : public SceneSystem {
 public:
  void lateFrame(float dt) override;
  // Advances every source by realDt seconds (lateFrame does this with the unscaled frame time).
  void advance(float realDt);
  void addSource(AudioSource& s);
  void removeSource(AudioSource& s);
  void addListener(AudioListener& l);
  void removeListener(AudioListener& l);
  // Every enabled source, in the order they were enabled.
  const std::vector<AudioSource*>& sources() const { return sources_; }
  // The listener in use (the most recently enabled), or nullptr.
  AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

 private:
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
};

}  // namespace shift::platform

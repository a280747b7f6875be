/*
 * Registers the four process-wide settings for reflection and keeps the scene's AudioSystem told
 * of this listener: added on enable, removed on disable and once more on destroy, where removing
 * an absent listener changes nothing.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(AudioListener) {
  r.staticField<&AudioListener::pause>("pause");
  r.staticField<&AudioListener::volume>("volume");
  r.staticField<&AudioListener::musicVolume>("musicVolume");
  r.staticField<&AudioListener::effectsVolume>("effectsVolume");
}

void AudioListener::OnEnable() {
  if (auto* s = object().scene().system<AudioSystem>()) s->addListener(*this);
}
void AudioListener::OnDisable() {
  if (auto* s = object().scene().system<AudioSystem>()) s->removeListener(*this);
}
void AudioListener::OnDestroy() { OnDisable(); }

}  // namespace shift::platform

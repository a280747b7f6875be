/*
 * Holds plain pointers to the enabled sources and listeners and passes each frame's unscaled time
 * on to the sources. It owns none of them: the components add and remove themselves, and must be
 * removed before they die.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <memory>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace shift::platform {
namespace {

template <typename T>
void addOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <typename T>
void removeFrom(std::vector<T*>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}
}  // namespace

void AudioSystem::lateFrame(float) { advance(Time::unscaledDeltaTime()); }

void AudioSystem::advance(float realDt) {
  for (AudioSource* s : sources_) s->advance(realDt);
}

void AudioSystem::addSource(AudioSource& s) { addOnce(sources_, s); }
void AudioSystem::removeSource(AudioSource& s) { removeFrom(sources_, s); }
void AudioSystem::addListener(AudioListener& l) {
  // Erasing first moves a listener that is added again to the back, where listener() looks;
  // addOnce would leave it in its old place.
  removeFrom(listeners_, l);
  listeners_.push_back(&l);
}
void AudioSystem::removeListener(AudioListener& l) { removeFrom(listeners_, l); }

}  // namespace shift::platform

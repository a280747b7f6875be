#include "game/flow/OptionsPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/services/Display.h"
#include "platform/store/Store.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(OptionsPanel) {
  r.field<&OptionsPanel::panel>("panel");
  r.field<&OptionsPanel::musicSlider>("musicSlider");
  r.field<&OptionsPanel::effectsSlider>("effectsSlider");
  r.field<&OptionsPanel::fullscreenToggle>("fullscreenToggle");
  r.field<&OptionsPanel::music>("music");
  r.field<&OptionsPanel::effects>("effects");
  r.field<&OptionsPanel::musicVolume>("musicVolume", Access::ReadOnly);
  r.field<&OptionsPanel::effectsVolume>("effectsVolume", Access::ReadOnly);
  r.field<&OptionsPanel::fullscreen>("fullscreen", Access::ReadOnly);
  r.method<&OptionsPanel::Open>("Open");
  r.method<&OptionsPanel::Close>("Close");
  r.method<&OptionsPanel::SetMusic>("SetMusic");
  r.method<&OptionsPanel::SetEffects>("SetEffects");
  r.method<&OptionsPanel::SetFullscreen>("SetFullscreen");
  r.method<&OptionsPanel::MusicChanged>("MusicChanged");
  r.method<&OptionsPanel::EffectsChanged>("EffectsChanged");
  r.method<&OptionsPanel::FullscreenChanged>("FullscreenChanged");
}

namespace {

platform::Store& store() { return platform::Engine::current().store(); }

int clampPercent(int percent) { return std::clamp(percent, 0, OptionsPanel::kFullVolume); }

int percentOf(float value) {
  // NaN from a bad binding argument counts as silence rather than reaching the store.
  if (!(value >= 0.0f)) return 0;
  return clampPercent(static_cast<int>(std::lround(value * OptionsPanel::kFullVolume)));
}

float fractionOf(int percent) { return static_cast<float>(percent) / OptionsPanel::kFullVolume; }

}  // namespace

void OptionsPanel::Start() {
  musicVolume = clampPercent(store().getInt(kMusicKey, kFullVolume));
  effectsVolume = clampPercent(store().getInt(kEffectsKey, kFullVolume));
  const bool saved = store().getInt(kFullscreenKey) != 0;
  // Only the first choice of the process comes from the store: after that the window may have
  // been switched by F11 in another scene, and the window is what the player sees.
  fullscreen = platform::Display::requests() == 0 ? platform::Display::setFullscreen(saved)
                                                  : platform::Display::fullscreen();
  if (fullscreen != saved) store().setInt(kFullscreenKey, fullscreen ? 1 : 0);
  apply();
  musicSlider->setValueWithoutNotify(fractionOf(musicVolume));
  effectsSlider->setValueWithoutNotify(fractionOf(effectsVolume));
  fullscreenToggle->setIsOnWithoutNotify(fullscreen);
}

void OptionsPanel::Update() {
  if (platform::Display::fullscreen() != fullscreen) showFullscreen(platform::Display::fullscreen());
}

void OptionsPanel::Open() { panel->setActive(true); }

void OptionsPanel::Close() { panel->setActive(false); }

void OptionsPanel::SetMusic(float value) {
  musicVolume = percentOf(value);
  store().setInt(kMusicKey, musicVolume);
  apply();
}

void OptionsPanel::SetEffects(float value) {
  effectsVolume = percentOf(value);
  store().setInt(kEffectsKey, effectsVolume);
  apply();
}

void OptionsPanel::SetFullscreen(bool on) { showFullscreen(platform::Display::setFullscreen(on)); }

void OptionsPanel::showFullscreen(bool on) {
  fullscreen = on;
  store().setInt(kFullscreenKey, on ? 1 : 0);
  // A refused switch puts the toggle back, so it never shows a state the window is not in.
  fullscreenToggle->setIsOnWithoutNotify(on);
}

void OptionsPanel::MusicChanged() { SetMusic(musicSlider->value); }

void OptionsPanel::EffectsChanged() { SetEffects(effectsSlider->value); }

void OptionsPanel::FullscreenChanged() { SetFullscreen(fullscreenToggle->isOn); }

void OptionsPanel::apply() {
  for (int i = 0; i < music.count(); ++i) music.at(i)->volume = fractionOf(musicVolume);
  for (int i = 0; i < effects.count(); ++i) effects.at(i)->volume = fractionOf(effectsVolume);
}

}  // namespace shift::game

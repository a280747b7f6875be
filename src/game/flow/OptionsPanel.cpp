/*
 * Keeps the value in effect, the saved copy and the control on screen in step for volume,
 * fullscreen and graphics. A slider value is turned into a percent, stored and then passed on by
 * apply; a fullscreen request goes to Display, and the state it reports back is what is stored and
 * shown; a graphics step builds a new set of settings and gives it to setGraphics. Start applies
 * the saved values before it sets the controls, and Update picks up outside changes by comparing
 * the window state and a generation counter.
 */
#include "game/flow/OptionsPanel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/services/Display.h"
#include "platform/services/Graphics.h"
#include "platform/store/Store.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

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
  r.field<&OptionsPanel::graphicsPage>("graphicsPage");
  r.field<&OptionsPanel::qualityText>("qualityText");
  r.field<&OptionsPanel::shadowsText>("shadowsText");
  r.field<&OptionsPanel::drawDistanceText>("drawDistanceText");
  r.field<&OptionsPanel::renderScaleText>("renderScaleText");
  r.field<&OptionsPanel::antiAliasingText>("antiAliasingText");
  r.field<&OptionsPanel::lightingText>("lightingText");
  r.field<&OptionsPanel::graphicsNote>("graphicsNote");
  r.field<&OptionsPanel::quality>("quality", Access::ReadOnly);
  r.field<&OptionsPanel::shadows>("shadows", Access::ReadOnly);
  r.field<&OptionsPanel::drawDistance>("drawDistance", Access::ReadOnly);
  r.field<&OptionsPanel::renderScale>("renderScale", Access::ReadOnly);
  r.field<&OptionsPanel::antiAliasing>("antiAliasing", Access::ReadOnly);
  r.field<&OptionsPanel::pixelLighting>("pixelLighting", Access::ReadOnly);
  r.method<&OptionsPanel::OpenGraphics>("OpenGraphics");
  r.method<&OptionsPanel::CloseGraphics>("CloseGraphics");
  r.method<&OptionsPanel::StepQuality>("StepQuality");
  r.method<&OptionsPanel::StepShadows>("StepShadows");
  r.method<&OptionsPanel::StepDrawDistance>("StepDrawDistance");
  r.method<&OptionsPanel::StepRenderScale>("StepRenderScale");
  r.method<&OptionsPanel::StepAntiAliasing>("StepAntiAliasing");
  r.method<&OptionsPanel::StepLighting>("StepLighting");
}

namespace {

platform::Store& store() { return platform::Engine::current().store(); }

// Used both for numbers read from the store and for slider values, so neither way in can put a
// volume field outside 0 to 100.
int clampPercent(int percent) { return std::clamp(percent, 0, OptionsPanel::kFullVolume); }

int percentOf(float value) {
  // NaN from a bad binding argument counts as silence rather than reaching the store.
  if (!(value >= 0.0f)) return 0;
  // Rounds to the nearest percent and clamps afterwards: 0.756 becomes 76, while 1.3 becomes 130
  // and then 100.
  return clampPercent(static_cast<int>(std::lround(value * OptionsPanel::kFullVolume)));
}

// The cast comes before the division; in whole numbers 75 / 100 would give 0 instead of 0.75.
float fractionOf(int percent) { return static_cast<float>(percent) / OptionsPanel::kFullVolume; }

// The index after (direction > 0) or before i among n values, round again at either end.
int stepIndex(int i, int n, int direction) {
  // Direction 0 is a step of nothing, so the caller sets the same value again.
  if (direction == 0) return i;
  // C++ keeps the sign in a remainder, so adding n brings a step back from 0 into range: with n =
  // 3, -1 % 3 is -1, and (-1 + 3) % 3 is 2. A step on from 2 gives 3 % 3, which is 0. n must be
  // above 0.
  return ((i + (direction > 0 ? 1 : -1)) % n + n) % n;
}

// Where value stands among values; a value not among them counts as the last (the fullest).
template <size_t N>
int indexOf(int value, const std::array<int, N>& values) {
  for (size_t i = 0; i < N; ++i)
    if (values[i] == value) return static_cast<int>(i);
  // Gives stepping a place to start from: in a table of 4 an unlisted value counts as index 3, so
  // a step forward goes to index 0 and a step back to index 2.
  return static_cast<int>(N) - 1;
}

// Changes only the letters a to z and does not depend on the locale; digits, spaces and other
// bytes pass through as they are.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

void OptionsPanel::Start() {
  musicVolume = clampPercent(store().getInt(kMusicKey, kFullVolume));
  effectsVolume = clampPercent(store().getInt(kEffectsKey, kFullVolume));
  const bool saved = store().getInt(kFullscreenKey) != 0;
  // Only the first choice of the process comes from the store: after that the window may have
  // been switched by F11 in another scene, and the window is what the player sees.
  fullscreen = platform::Display::requests() == 0 ? platform::Display::setFullscreen(saved)
                                                  : platform::Display::fullscreen();
  // Writes only when the window is in another state than the saved one: a saved 1 with a window
  // that stays windowed is replaced by 0.
  if (fullscreen != saved) store().setInt(kFullscreenKey, fullscreen ? 1 : 0);
  apply();
  // The controls are set without notifying because their change bindings would send the values
  // just read back through SetMusic, SetEffects and SetFullscreen and store them again.
  musicSlider->setValueWithoutNotify(fractionOf(musicVolume));
  effectsSlider->setValueWithoutNotify(fractionOf(effectsVolume));
  fullscreenToggle->setIsOnWithoutNotify(fullscreen);
  showGraphics();
}

void OptionsPanel::Update() {
  // The field holds the last state shown, so the store and the toggle are written only when a
  // difference appears, not every frame.
  if (platform::Display::fullscreen() != fullscreen) showFullscreen(platform::Display::fullscreen());
  // Settings changed elsewhere (another panel, the app) reach the labels once.
  if (platform::Graphics::generation() != graphicsShown_) showGraphics();
}

void OptionsPanel::Open() { panel->setActive(true); }

void OptionsPanel::Close() { panel->setActive(false); }

void OptionsPanel::SetMusic(float value) {
  // The rounded percent is what gets stored and also what apply uses, so the sound now matches the
  // sound after a restart: a slider at 0.333 is stored as 33 and played at 0.33.
  musicVolume = percentOf(value);
  store().setInt(kMusicKey, musicVolume);
  apply();
}

void OptionsPanel::SetEffects(float value) {
  effectsVolume = percentOf(value);
  store().setInt(kEffectsKey, effectsVolume);
  apply();
}

// What is passed on is the state Display returns, not the one asked for, so a refused request is
// stored and shown as refused.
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

void OptionsPanel::OpenGraphics() { graphicsPage->setActive(true); }

void OptionsPanel::CloseGraphics() { graphicsPage->setActive(false); }

void OptionsPanel::StepQuality(int direction) {
  using platform::Quality;
  const Quality now = platform::Graphics::quality();
  int next = 0;
  // Custom lies outside the cycle of three presets and needs neighbours of its own. Treated as
  // index 3 it would step up to (3 + 1) % 3 = 1, medium, and skip low.
  if (now == Quality::Custom)
    next = direction > 0 ? 0 : 2;
  else
    next = stepIndex(static_cast<int>(now), 3, direction);
  // The preset replaces the whole set, so choices made one by one before this step are not carried
  // over.
  setGraphics(platform::GraphicsSettings::preset(static_cast<Quality>(next)));
}

void OptionsPanel::StepShadows(int direction) {
  // Works on a copy, so the other choices carry over and nothing takes effect until setGraphics
  // hands over the complete set. The other single-choice steps do the same.
  platform::GraphicsSettings s = platform::Graphics::settings();
  s.shadows = static_cast<platform::ShadowQuality>(stepIndex(static_cast<int>(s.shadows), 3, direction));
  setGraphics(s);
}

void OptionsPanel::StepDrawDistance(int direction) {
  platform::GraphicsSettings s = platform::Graphics::settings();
  const auto& values = platform::kDrawDistances;
  // The setting holds the distance itself, not its place in the table, so it is looked up first
  // and the stepped index is turned back into a distance.
  s.drawDistance = values[static_cast<size_t>(
      stepIndex(indexOf(s.drawDistance, values), static_cast<int>(values.size()), direction))];
  setGraphics(s);
}

void OptionsPanel::StepRenderScale(int direction) {
  platform::GraphicsSettings s = platform::Graphics::settings();
  const auto& values = platform::kRenderScales;
  s.renderScale = values[static_cast<size_t>(
      stepIndex(indexOf(s.renderScale, values), static_cast<int>(values.size()), direction))];
  setGraphics(s);
}

void OptionsPanel::StepAntiAliasing(int direction) {
  platform::GraphicsSettings s = platform::Graphics::settings();
  // With two values a step either way is a flip; 0 changes nothing, as in stepIndex.
  if (direction != 0) s.antiAliasing = !s.antiAliasing;
  setGraphics(s);
}

void OptionsPanel::StepLighting(int direction) {
  platform::GraphicsSettings s = platform::Graphics::settings();
  if (direction != 0) s.pixelLighting = !s.pixelLighting;
  setGraphics(s);
}

// The one way by which the step methods change graphics. The labels come last because showGraphics
// reads the settings back from Graphics; before the set call it would show the old ones.
void OptionsPanel::setGraphics(const platform::GraphicsSettings& settings) {
  platform::Graphics::set(settings);
  platform::saveGraphicsSettings(store(), settings);
  showGraphics();
}

void OptionsPanel::showGraphics() {
  const platform::GraphicsSettings& s = platform::Graphics::settings();
  // Remembering the generation shown here keeps Update from rebuilding the labels until the
  // counter moves again.
  graphicsShown_ = platform::Graphics::generation();
  quality = static_cast<int>(s.matchingPreset());
  shadows = static_cast<int>(s.shadows);
  drawDistance = s.drawDistance;
  renderScale = s.renderScale;
  antiAliasing = s.antiAliasing;
  pixelLighting = s.pixelLighting;
  qualityText->setText(upper(platform::qualityName(s.matchingPreset())));
  shadowsText->setText(upper(platform::shadowName(s.shadows)));
  drawDistanceText->setText(s.drawDistance > 0 ? std::to_string(s.drawDistance) + " m" : "FULL");
  renderScaleText->setText(std::to_string(s.renderScale) + " %");
  antiAliasingText->setText(s.antiAliasing ? "ON" : "OFF");
  lightingText->setText(s.pixelLighting ? "PER PIXEL" : "PER VERTEX");
  // The driver line goes in front of the fixed advice. Without a driver name, and with no software
  // driver reported, the advice stands alone.
  const std::string& driver = platform::Graphics::driver();
  std::string note = "Lower settings draw less of the city with plainer light and shadows; the HUD stays sharp.";
  if (platform::Graphics::softwareDriver())
    note = "Drawn in software by " + driver + ": anti-aliasing stays off here.\n" + note;
  else if (!driver.empty())
    note = "Drawn by " + driver + ".\n" + note;
  graphicsNote->setText(note);
}

// Sets both groups whichever one changed. It only copies from the two percent fields, so they must
// be up to date before the call, and calling it again does no harm.
void OptionsPanel::apply() {
  // Every source of the game follows its group's setting from here on, in every scene.
  platform::AudioListener::musicVolume = fractionOf(musicVolume);
  platform::AudioListener::effectsVolume = fractionOf(effectsVolume);
  for (int i = 0; i < music.count(); ++i) music.at(i)->volume = fractionOf(musicVolume);
  for (int i = 0; i < effects.count(); ++i) effects.at(i)->volume = fractionOf(effectsVolume);
}

}  // namespace shift::game

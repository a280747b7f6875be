#pragma once
// OptionsPanel: the main menu's options. Music and effects volume (sliders 0..1) and the
// fullscreen wish (a toggle) are kept in the saved store under the game's own keys "opt.music",
// "opt.effects" (percent, 0 to 100, 100 when never written) and "opt.fullscreen" (0 or 1), and
// are put on the sliders, the toggle and the listed audio sources before the first frame. The
// volumes also become the listener's music and effects volumes, which every source of its group
// follows in every scene from then on (the game opens on the main menu, so before any level).
//
// A stored volume outside 0..100 is clamped when read, and nothing outside it is ever written.
// Fullscreen goes through the platform's Display: the first panel of the process applies the
// saved setting to the window; later ones (and every frame) take the window's state, so F11
// and the toggle always agree and the setting saved is the one in effect (a window that
// refuses to switch leaves the toggle and the store as they were).
//
// The graphics page shows the quality preset and the four choices behind it (shadows, draw
// distance, render scale, anti-aliasing), each stepped by arrow buttons. A step puts the
// settings in effect at once (platform Graphics, which the renderer follows) and saves them
// under the "opt." graphics keys; a choice that no longer matches a preset shows CUSTOM. The
// page shows what is in effect, which is a --quality run's preset rather than the saved one.
#include <string_view>

#include <cstdint>

#include "platform/core/List.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class AudioSource;
class Slider;
class Text;
class Toggle;
}  // namespace shift::platform

namespace shift::game {

class OptionsPanel : public platform::Behaviour {
  SHIFT_CLASS(OptionsPanel, platform::Behaviour)

 public:
  static constexpr std::string_view kMusicKey = "opt.music";
  static constexpr std::string_view kEffectsKey = "opt.effects";
  static constexpr std::string_view kFullscreenKey = "opt.fullscreen";
  static constexpr int kFullVolume = 100;

  platform::Ref<platform::SceneObject> panel;           // shown by Open, hidden by Close
  platform::Ref<platform::Slider> musicSlider;          // 0..1, calls MusicChanged
  platform::Ref<platform::Slider> effectsSlider;        // 0..1, calls EffectsChanged
  platform::Ref<platform::Toggle> fullscreenToggle;     // calls FullscreenChanged
  // Sources whose own volume is the setting (on top of the group's; none in the shipped menu).
  platform::List<platform::Ref<platform::AudioSource>> music;    // volume follows musicVolume
  platform::List<platform::Ref<platform::AudioSource>> effects;  // volume follows effectsVolume
  int musicVolume = kFullVolume;    // percent, as stored
  int effectsVolume = kFullVolume;  // percent, as stored
  bool fullscreen = false;

  platform::Ref<platform::SceneObject> graphicsPage;  // shown by OpenGraphics, hidden by CloseGraphics
  platform::Ref<platform::Text> qualityText;          // "LOW", "MEDIUM", "HIGH" or "CUSTOM"
  platform::Ref<platform::Text> shadowsText;          // "OFF", "LOW", "HIGH"
  platform::Ref<platform::Text> drawDistanceText;     // "150 m"... or "FULL"
  platform::Ref<platform::Text> renderScaleText;      // "67 %"...
  platform::Ref<platform::Text> antiAliasingText;     // "ON" / "OFF"
  platform::Ref<platform::Text> lightingText;         // "PER PIXEL" / "PER VERTEX"
  platform::Ref<platform::Text> graphicsNote;         // the driver, and what anti-aliasing does on it
  // What is in effect, as saved: quality 0 low .. 3 custom; shadows 0 off .. 2 high; metres (0
  // full); percent.
  int quality = 2;
  int shadows = 2;
  int drawDistance = 0;
  int renderScale = 100;
  bool antiAliasing = true;
  bool pixelLighting = true;

  // Reads the three settings and puts them on the controls (without notifying) and the sources.
  void Start() override;
  // Follows a fullscreen switch made elsewhere (F11): toggle and store take the window's state.
  void Update() override;
  // Shows / hides the panel.
  void Open();
  void Close();
  // Stores the slider value 0..1 as a percent and applies it to the music sources.
  void SetMusic(float value);
  // Stores the slider value 0..1 as a percent and applies it to the effect sources.
  void SetEffects(float value);
  // Asks the display for fullscreen or a window and stores and shows the state it reached.
  void SetFullscreen(bool on);
  // The controls' change bindings: each reads its own control and stores what it shows.
  void MusicChanged();
  void EffectsChanged();
  void FullscreenChanged();
  // Shows / hides the graphics page.
  void OpenGraphics();
  void CloseGraphics();
  // Steps the preset (low, medium, high, round again; from custom, +1 goes to low and -1 to
  // high) by direction's sign and puts its choices in effect.
  void StepQuality(int direction);
  // Step one choice through its values, round again at either end.
  void StepShadows(int direction);
  void StepDrawDistance(int direction);
  void StepRenderScale(int direction);
  void StepAntiAliasing(int direction);
  void StepLighting(int direction);

 private:
  void apply();
  void showFullscreen(bool on);
  void setGraphics(const platform::GraphicsSettings& settings);
  void showGraphics();
  uint32_t graphicsShown_ = 0;
};

}  // namespace shift::game

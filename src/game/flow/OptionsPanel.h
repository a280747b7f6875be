#pragma once
// OptionsPanel: the main menu's options. Music and effects volume (sliders 0..1) and the
// fullscreen wish (a toggle) are kept in the saved store under the game's own keys "opt.music",
// "opt.effects" (percent, 0 to 100, 100 when never written) and "opt.fullscreen" (0 or 1), and
// are put on the sliders, the toggle and the listed audio sources before the first frame.
//
// A stored volume outside 0..100 is clamped when read, and nothing outside it is ever written.
// Fullscreen goes through the platform's Display: the first panel of the process applies the
// saved setting to the window; later ones (and every frame) take the window's state, so F11
// and the toggle always agree and the setting saved is the one in effect (a window that
// refuses to switch leaves the toggle and the store as they were).
#include <string_view>

#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class AudioSource;
class Slider;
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
  platform::List<platform::Ref<platform::AudioSource>> music;    // volume follows musicVolume
  platform::List<platform::Ref<platform::AudioSource>> effects;  // volume follows effectsVolume
  int musicVolume = kFullVolume;    // percent, as stored
  int effectsVolume = kFullVolume;  // percent, as stored
  bool fullscreen = false;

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

 private:
  void apply();
  void showFullscreen(bool on);
};

}  // namespace shift::game

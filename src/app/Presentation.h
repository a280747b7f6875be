#pragma once
// What the player sees and hears: the window, the renderer and the sound device, and the
// devices that feed input. Any part may be missing (headless runs): each call then does nothing.
#include <chrono>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/devices/Devices.h"
#include "app/render/RenderList.h"
#include "app/render/Renderer.h"
#include "app/render/SceneGatherer.h"
#include "app/render/TimingOverlay.h"
#include "app/sound/SoundDevice.h"
#include "app/window/Window.h"

namespace shift::platform {
class ContentSource;
class Engine;
class Scene;
}  // namespace shift::platform

namespace shift::app {

// Real frame time between calls.
class FrameClock {
 public:
  double tick();
  // Sleeps until `seconds` of real time have passed since the last pace (none on the first call).
  // A run that fell more than a quarter second behind counts on from now rather than racing.
  void pace(double seconds);

 private:
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
  std::chrono::steady_clock::time_point due_{};
  bool pacing_ = false;
};

struct Presentation {
  // Opens the window (offscreen when asked) and the renderer; false with a log line on failure.
  // The renderer starts with the graphics settings in effect (platform Graphics) and takes each
  // change of them before the next frame it draws.
  bool open(const Options& options, bool offscreen);
  // Reports the window's events to the input and handles quit, resize, F11 (fullscreen) and F3 (the
  // timing overlay); false on quit.
  // Without a window, reports only what the devices (when started) have to say.
  // While a sponsor card is up, clicks and touches go to the card, Escape or the pad's east button
  // leaves it and Return or south presses its button: the game underneath sees none of them (nor
  // the releases of presses the card took).
  bool pumpEvents(platform::Engine& engine);
  // Draws the scene and shows the frame; the sky and fog come from the scene's settings in
  // content (when set), read again whenever another scene is drawn.
  void draw(platform::Scene& scene);

  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<SceneGatherer> gatherer;
  std::unique_ptr<Devices> devices;
  RenderList list;
  SoundDevice sound;
  FrameClock clock;
  TimingOverlay timings;  // F3
  const platform::ContentSource* content = nullptr;  // the scenes' settings; none: default look

 private:
  // True when the sponsor card took e (or it releases a press the card took).
  bool cardTakes(const SDL_Event& e);

  std::string contentDir_;
  const platform::Scene* lookScene_ = nullptr;
  std::string lookSceneName_;
  std::chrono::steady_clock::time_point lastDraw_{};
  bool drawnBefore_ = false;
  bool cardHasMouse_ = false;   // a mouse press went to the card; its release goes there too
  bool cardHasFinger_ = false;  // likewise a touch
  bool cardHasEscape_ = false;
  uint32_t graphicsGeneration_ = 0;  // the Graphics change the renderer has taken
};

}  // namespace shift::app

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
#include "app/sound/SoundDevice.h"
#include "app/window/Window.h"

namespace shift::platform {
class Engine;
class Scene;
}  // namespace shift::platform

namespace shift::app {

// Real frame time between calls.
class FrameClock {
 public:
  double tick();

 private:
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

struct Presentation {
  // Opens the window (offscreen when asked) and the renderer; false with a log line on failure.
  bool open(const Options& options, bool offscreen);
  // Reports the window's events to the input and handles quit, resize and F11; false on quit.
  bool pumpEvents(platform::Engine& engine);
  // Draws the scene and shows the frame.
  void draw(platform::Scene& scene);

  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<SceneGatherer> gatherer;
  std::unique_ptr<Devices> devices;
  RenderList list;
  SoundDevice sound;
  FrameClock clock;
};

}  // namespace shift::app

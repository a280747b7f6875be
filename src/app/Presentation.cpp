#include "app/Presentation.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace shift::app {
using namespace shift::platform;

double FrameClock::tick() {
  auto now = std::chrono::steady_clock::now();
  double dt = started_ ? std::chrono::duration<double>(now - last_).count() : 1.0 / 60.0;
  started_ = true;
  last_ = now;
  return dt;
}

bool Presentation::open(const Options& options, bool offscreen) {
  WindowSettings ws;
  ws.fullscreen = options.fullscreen;
  ws.offscreen = offscreen;
  std::string error;
  window = Window::open(ws, error);
  if (!window) {
    Log::info("No window: {}", error);
    return false;
  }
  renderer = Renderer::create(RendererSettings{}, error);
  if (!renderer) {
    Log::info("No renderer: {}", error);
    window.reset();
    return false;
  }
  gatherer = std::make_unique<SceneGatherer>(*renderer, options.content);
  if (!window->offscreen()) devices = std::make_unique<Devices>();
  Screen::setSize(window->width(), window->height());
  return true;
}

bool Presentation::pumpEvents(Engine&) {
  if (!window) return true;
  bool keepGoing = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) keepGoing = false;
    if (window->handleEvent(e)) Screen::setSize(window->width(), window->height());
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
      window->toggleFullscreen();
      Screen::setSize(window->width(), window->height());
    }
    if (devices) devices->handle(e, window->width(), window->height());
  }
  return keepGoing;
}

void Presentation::draw(Scene& scene) {
  if (!window || !renderer) return;
  const int w = window->drawableWidth(), h = window->drawableHeight();
  gatherer->gather(scene, list, w, h);
  renderer->render(list, w, h);
  window->swap();
}

}  // namespace shift::app

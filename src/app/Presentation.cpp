#include "app/Presentation.h"

#include <SDL.h>

#include <thread>
#include <vector>

#include "app/render/SceneLook.h"
#include "platform/content/ContentSource.h"
#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/Advertising.h"
#include "platform/services/Graphics.h"

namespace shift::app {
using namespace shift::platform;

double FrameClock::tick() {
  auto now = std::chrono::steady_clock::now();
  double dt = started_ ? std::chrono::duration<double>(now - last_).count() : 1.0 / 60.0;
  started_ = true;
  last_ = now;
  return dt;
}

void FrameClock::pace(double seconds) {
  using namespace std::chrono;
  const auto now = steady_clock::now();
  if (!pacing_) {
    pacing_ = true;
    due_ = now;
    return;
  }
  due_ += duration_cast<steady_clock::duration>(duration<double>(seconds));
  // Catching up would play a stretch of the game faster than its sounds are mixed.
  if (now - due_ > milliseconds(250)) due_ = now;
  if (due_ > now) std::this_thread::sleep_until(due_);
}

bool Presentation::open(const Options& options, bool offscreen) {
  WindowSettings ws;
  ws.fullscreen = options.fullscreen;
  ws.width = options.width;
  ws.height = options.height;
  ws.offscreen = offscreen;
  // The benchmark times every frame as fast as it comes.
  ws.vsync = !options.benchmark;
  ws.paceFps = options.benchmark ? 0 : 60;
  std::string error;
  window = Window::open(ws, error);
  if (!window) {
    Log::info("No window: {}", error);
    return false;
  }
  RendererSettings rs;
  rs.graphics = Graphics::settings();
  graphicsGeneration_ = Graphics::generation();
  renderer = Renderer::create(rs, error);
  if (!renderer) {
    Log::info("No renderer: {}", error);
    window.reset();
    return false;
  }
  gatherer = std::make_unique<SceneGatherer>(*renderer, options.content);
  contentDir_ = options.content;
  if (!window->offscreen()) devices = std::make_unique<Devices>();
  Screen::setSize(window->width(), window->height());
  return true;
}

bool Presentation::pumpEvents(Engine&) {
  SDL_Event e;
  if (!window) {
    // Headless: only controllers report, and only once something started them.
    if (devices)
      while (SDL_PollEvent(&e)) devices->handle(e, Screen::width(), Screen::height());
    return true;
  }
  bool keepGoing = true;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) keepGoing = false;
    if (window->handleEvent(e)) Screen::setSize(window->width(), window->height());
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
      window->toggleFullscreen();
      Screen::setSize(window->width(), window->height());
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F3) {
      timings.shown = !timings.shown;
      renderer->setDetailedPassTimes(timings.shown);
    }
    if (cardTakes(e)) continue;
    if (devices) devices->handle(e, window->width(), window->height());
  }
  return keepGoing;
}

bool Presentation::cardTakes(const SDL_Event& e) {
  AdvertisingService& ads = AdvertisingService::instance();
  const bool shown = ads.card().shown;
  const float w = static_cast<float>(std::max(1, window->width())), h = static_cast<float>(std::max(1, window->height()));
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (!shown) return false;
      // Touches come as fingers too; answering both would press the card twice.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        ads.clickAt({static_cast<float>(e.button.x) / w, 1 - static_cast<float>(e.button.y) / h});
      cardHasMouse_ = true;
      return true;
    case SDL_MOUSEBUTTONUP:
      if (!shown && !cardHasMouse_) return false;
      cardHasMouse_ = false;
      return true;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      return shown;
    case SDL_FINGERDOWN:
      if (!shown) return false;
      ads.clickAt({e.tfinger.x, 1 - e.tfinger.y});
      cardHasFinger_ = true;
      return true;
    case SDL_FINGERMOTION:
      return shown || cardHasFinger_;
    case SDL_FINGERUP:
      if (!shown && !cardHasFinger_) return false;
      cardHasFinger_ = shown && cardHasFinger_;
      return true;
    case SDL_KEYDOWN:
      if (!shown || e.key.keysym.sym == SDLK_F11) return false;
      if (e.key.keysym.sym == SDLK_ESCAPE) {
        if (!e.key.repeat) ads.leave();
        cardHasEscape_ = true;
      }
      // Return presses the card's one button, as south does on a pad.
      if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && !e.key.repeat && !ads.close())
        ads.skip();
      return true;
    case SDL_KEYUP:
      // Other releases pass, so a key held when the card came up is not stuck down in the game.
      if (e.key.keysym.sym != SDLK_ESCAPE || !cardHasEscape_) return false;
      cardHasEscape_ = false;
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      // A pad works the card as the keys do: east leaves it, south presses its button; the game
      // under it sees no press. Releases pass, so nothing held stays down in the game.
      if (!shown) return false;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) ads.leave();
      else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A && !ads.close()) ads.skip();
      return true;
    default:
      return false;
  }
}

void Presentation::draw(Scene& scene) {
  if (!window || !renderer) return;
  if (content && (&scene != lookScene_ || scene.name() != lookSceneName_)) {
    lookScene_ = &scene;
    lookSceneName_ = scene.name();
    std::vector<std::string> errors;
    gatherer->setLook(readSceneLook(content->settings(lookSceneName_),
                                    contentDir_ + "/scenes/" + lookSceneName_ + ".json", errors));
    for (const std::string& error : errors) Log::write(error);
  }
  if (Graphics::generation() != graphicsGeneration_) {
    graphicsGeneration_ = Graphics::generation();
    renderer->setGraphics(Graphics::settings());
  }
  const int w = window->drawableWidth(), h = window->drawableHeight();
  const auto now = std::chrono::steady_clock::now();
  if (drawnBefore_) timings.addFrame(std::chrono::duration<double, std::milli>(now - lastDraw_).count(), renderer->passTimes());
  lastDraw_ = now;
  drawnBefore_ = true;
  // As gatherer->gather does, with the timing panel under the sponsor card.
  list.clear();
  gatherer->gatherWorld(scene, list);
  gatherer->gatherMinimaps(scene, list, w, h);
  gatherer->gatherOverlay(scene, list, w, h);
  timings.draw(list, h, renderer->gpuPassTimers());
  const AdvertisingService& ads = AdvertisingService::instance();
  gatherer->gatherAdverts(ads.card(), ads.banner(), list, w, h);
  renderer->render(list, w, h);
  window->swap();
}

}  // namespace shift::app

/*
 * Brings up SDL video, a window and an OpenGL 3.3 core context in one factory call, then shows
 * frames, tracks sizes and switches fullscreen for that window. The factory hands over a fully
 * built object or null with an error text, and the destructor undoes whatever was reached. Vsync,
 * the offscreen state and the pacing rate are settled during opening, and each swap reads them to
 * decide whether to wait. Resize events and fullscreen switches both go through the same size
 * refresh, so the cached sizes follow the window.
 */
#include "app/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace shift::app {
using platform::Log;

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& error) {
  if (settings.offscreen) {
    // The environment variable outranks the hint inside SDL, so set it to be sure.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // From here an early return runs the destructor, which shuts SDL video down only if a window
  // exists.
  std::unique_ptr<Window> w(new Window());
  w->offscreen_ = settings.offscreen;
  w->paceFps_ = settings.paceFps;
  const char* driver = SDL_GetCurrentVideoDriver();
  w->driver_ = driver ? driver : "unknown";
  // SDL falls back to the offscreen driver silently when there is no display: notice it.
  if (w->driver_ == "offscreen") w->offscreen_ = true;

  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen && !w->offscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (w->offscreen_) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window with the ") + w->driver_ + " video driver: " + SDL_GetError();
    // With no window the destructor skips this call, so the successful init is balanced here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (epoxy_gl_version() < 33) {
    error = "the OpenGL context is older than 3.3";
    return nullptr;
  }
  // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
  // Offscreen short-circuits the request and leaves vsync off.
  w->vsync_ = settings.vsync && !w->offscreen_ && SDL_GL_SetSwapInterval(1) == 0;
  if (!w->vsync_) SDL_GL_SetSwapInterval(0);
  w->fullscreen_ = (SDL_GetWindowFlags(w->window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  w->refreshSize();

  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // glGetString can return null, which must not reach a std::string.
  w->glRenderer_ = renderer ? renderer : "?";
  w->glDescription_ = w->glRenderer_ + ", OpenGL " + (version ? version : "?");
  Log::info("Window {}x{} on the '{}' video driver{}; {}; vsync {}.", w->drawableWidth_, w->drawableHeight_,
            w->driver_, w->offscreen_ ? " (offscreen)" : "", w->glDescription_,
            w->vsync_ ? "on" : (w->offscreen_ || w->paceFps_ <= 0 ? "off" : "off, frames paced"));
  w->lastSwap_ = SDL_GetPerformanceCounter();
  return w;
}

Window::~Window() {
  // The context goes before the window it was created for.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void Window::refreshSize() {
  SDL_GetWindowSize(window_, &width_, &height_);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  // A drawable size below one pixel in either direction is replaced by the window size.
  if (drawableWidth_ < 1 || drawableHeight_ < 1) {
    drawableWidth_ = width_;
    drawableHeight_ = height_;
  }
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
  // Leaving on a rate of zero or less also protects the division below.
  if (vsync_ || offscreen_ || paceFps_ <= 0) return;
  // Xvfb and some drivers refuse a swap interval: keep a steady rate by sleeping, then
  // spinning the last millisecond because SDL_Delay overshoots.
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t period = freq / static_cast<uint64_t>(paceFps_);
  const uint64_t due = lastSwap_ + period;
  uint64_t now = SDL_GetPerformanceCounter();
  if (now < due) {
    // Whole milliseconds left, rounded down: with 10.4 ms to go this gives 10, so it sleeps 9 and
    // spins for the rest.
    const uint64_t ms = (due - now) * 1000 / freq;
    if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));
    while ((now = SDL_GetPerformanceCounter()) < due) {
    }
    // Storing the due time rather than the current time keeps small overshoots from adding up over
    // frames.
    lastSwap_ = due;
  } else {
    lastSwap_ = now;  // late: start a new rhythm instead of racing to catch up
  }
}

bool Window::handleEvent(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) return false;
  if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
    refreshSize();
  // Other events of this window also return true, but leave the sizes alone.
  return true;
}

bool Window::toggleFullscreen() {
  setFullscreen(!fullscreen_);
  // Reads the state back, so a refused switch returns the old value.
  return fullscreen_;
}

void Window::setFullscreen(bool on) {
  if (on == fullscreen_ || offscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::info("Cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
    return;
  }
  fullscreen_ = on;
  refreshSize();
}

}  // namespace shift::app

#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (loaded through
// libepoxy), resizable, with a fullscreen-desktop toggle. Swaps with vsync when the
// driver grants it and paces frames itself when it does not. The offscreen mode uses
// SDL's offscreen video driver (EGL) so pictures can be drawn with no display at all.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace shift::app {

struct WindowSettings {
  std::string title = "Shift City";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // fullscreen-desktop from the start
  bool offscreen = false;   // no display: SDL's offscreen driver, nothing shown, frames not paced
  bool vsync = true;        // ask for a swap interval of 1
  int paceFps = 60;         // frame rate kept when vsync is not available (0: no pacing)
};

class Window {
 public:
  // Opens the window and its GL context and makes the context current. Returns nullptr and
  // fills error when SDL, the video driver or the GL 3.3 core context cannot be had.
  static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Shows the frame drawn since the last call; without vsync waits so frames come at paceFps.
  void swap();
  // Updates the sizes on resize events of this window; returns true when the event was one.
  bool handleEvent(const SDL_Event& event);
  // Switches between a window and fullscreen-desktop; returns the new state.
  bool toggleFullscreen();
  // Sets fullscreen-desktop on or off; logs and keeps the old state when SDL refuses.
  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }

  // Window size in screen coordinates.
  int width() const { return width_; }
  int height() const { return height_; }
  // Size of the drawable in pixels (differs from width/height on high-density displays).
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  // True when the driver accepted a swap interval (no self-pacing then).
  bool vsync() const { return vsync_; }
  bool offscreen() const { return offscreen_; }
  // The SDL video driver in use ("x11", "wayland", "offscreen"...).
  const std::string& videoDriver() const { return driver_; }
  // The GL_RENDERER and GL_VERSION strings of the context.
  const std::string& glDescription() const { return glDescription_; }
  // The GL_RENDERER string alone ("llvmpipe (LLVM 15.0.6, 256 bits)"...).
  const std::string& glRenderer() const { return glRenderer_; }
  SDL_Window* sdl() const { return window_; }

 private:
  Window() = default;
  void refreshSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string driver_;
  std::string glDescription_;
  std::string glRenderer_;
  int width_ = 0, height_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool offscreen_ = false;
  int paceFps_ = 60;
  uint64_t lastSwap_ = 0;
};

}  // namespace shift::app

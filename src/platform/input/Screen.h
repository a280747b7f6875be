#pragma once
// Size of the game's screen in pixels, set by the device layer (1280 x 720 until then,
// and in headless runs).
namespace shift::platform {

class Screen {
 public:
  // Screen width in pixels.
  static int width();
  // Screen height in pixels.
  static int height();
  // Sets the size (device layer, tests); sizes below 1 are logged and ignored.
  static void setSize(int width, int height);
  // Back to 1280 x 720.
  static void reset();
};

}  // namespace shift::platform

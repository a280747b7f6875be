#pragma once
// The graphics settings in effect for this process: the app puts the run's choice here at start,
// the options panel changes it, and the renderer takes each change before its next frame.
// Without an app (tests) it holds the High preset and a GPU driver.
#include <cstdint>
#include <string>

#include "platform/render/GraphicsSettings.h"

namespace shift::platform {

class Graphics {
 public:
  // The settings in effect.
  static const GraphicsSettings& settings();
  // The preset they match, or Custom.
  static Quality quality();
  // Puts settings in effect; a change of any choice counts as a new generation.
  static void set(const GraphicsSettings& settings);
  // Rises by one with every change, so a renderer applies each change once.
  static uint32_t generation();
  // The driver drawing the frames (GL_RENDERER) and whether it rasterises in software.
  static void setDriver(std::string renderer, bool software);
  static const std::string& driver();
  static bool softwareDriver();
  // Back to the start: the High preset, no driver named, generation 0.
  static void reset();
};

}  // namespace shift::platform

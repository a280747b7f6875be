#pragma once
// The F3 overlay: a small panel in the top left corner with the frame time and each drawing
// pass's time (GPU and CPU milliseconds), averaged over half a second so the figures can be
// read. Formats into fixed buffers: adding it to a frame allocates nothing once the list has
// grown to hold it.
#include <array>

#include "app/render/PassTimer.h"
#include "app/render/RenderList.h"

namespace shift::app {

class TimingOverlay {
 public:
  // Takes one frame: its time in milliseconds and the renderer's newest per-pass times.
  void addFrame(double frameMs, const PassTimes& passes);
  // Appends the panel to list's overlay for a frame of frameHeight pixels; gpuTimers says
  // whether the GPU column means anything.
  void draw(RenderList& list, int frameHeight, bool gpuTimers) const;

  bool shown = false;

 private:
  static constexpr int kWindow = 30;  // frames averaged

  double frameSum_ = 0;
  int frames_ = 0;
  std::array<double, kPassCount> gpuSum_{}, cpuSum_{};
  int passFrames_ = 0;
  uint64_t lastPassFrame_ = 0;
  // The averages on show.
  double frameMs_ = 0;
  std::array<double, kPassCount> gpuMs_{}, cpuMs_{};
};

}  // namespace shift::app

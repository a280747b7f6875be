/*
 * Averages the frame time and the per-pass GPU and CPU times over a run of frames and lays the
 * averages out as a table on the overlay. addFrame gathers sums and, when a window fills, turns
 * them into the figures draw prints, so the panel changes in steps. Frame times and pass times
 * fill separate windows, because a call may bring pass times that were already counted.
 */
#include "app/render/TimingOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace shift::app {

void TimingOverlay::addFrame(double frameMs, const PassTimes& passes) {
  frameSum_ += frameMs;
  if (++frames_ >= kWindow) {
    frameMs_ = frameSum_ / frames_;
    frameSum_ = 0;
    frames_ = 0;
  }
  // Frame 0 counts as no measurement, and a repeated frame number as one already summed; either
  // would skew the pass averages.
  if (passes.frame == 0 || passes.frame == lastPassFrame_) return;
  lastPassFrame_ = passes.frame;
  for (size_t i = 0; i < kPassCount; ++i) {
    gpuSum_[i] += passes.gpu[i];
    cpuSum_[i] += passes.cpu[i];
  }
  // Isolated frames come one in seven: average fewer of them.
  if (++passFrames_ >= (passes.isolated ? 4 : kWindow)) {
    for (size_t i = 0; i < kPassCount; ++i) {
      gpuMs_[i] = gpuSum_[i] / passFrames_;
      cpuMs_[i] = cpuSum_[i] / passFrames_;
    }
    gpuSum_.fill(0);
    cpuSum_.fill(0);
    passFrames_ = 0;
  }
}

void TimingOverlay::draw(RenderList& list, int frameHeight, bool gpuTimers) const {
  if (!shown) return;
  // The layout is written for a 720-pixel-high frame: at 1080, k is 1.5 and the 14-pixel text
  // becomes 21.
  const float k = static_cast<float>(frameHeight) / 720.0f;
  // Below the top buttons and the power and health bars, above the stick.
  const float size = 14 * k, line = 17 * k, x = 10 * k, y = 156 * k, w = 270 * k;
  const auto rows = static_cast<float>(kPassCount + 2);
  list.addQuad({x - 6 * k, y - 4 * k, w, line * rows + 8 * k}, {0.02f, 0.03f, 0.06f, 0.78f});
  const Color ink{0.92f, 0.95f, 1.0f, 1}, head{1.0f, 0.80f, 0.35f, 1};
  // DejaVu Sans is not monospaced: each column is its own right-aligned text.
  const float nameW = 130 * k, colW = 60 * k;
  char buffer[64];
  auto text = [&](float row, float left, float width, TextAlign align, const Color& c, std::string_view s) {
    list.addText({x + left, y + row * line, width, line}, s, size, c, align);
  };
  auto number = [&](double v) {
    // format_to_n returns the length the whole text would have had, which can exceed the buffer;
    // the min keeps the view inside it.
    const auto r = fmt::format_to_n(buffer, sizeof buffer, "{:.2f}", v);
    return std::string_view(buffer, std::min(r.size, sizeof buffer));
  };
  const double fps = frameMs_ > 0 ? 1000.0 / frameMs_ : 0;
  {
    const auto r = fmt::format_to_n(buffer, sizeof buffer, "frame {:.2f} ms, {:.1f} fps", frameMs_, fps);
    text(0, 0, w, TextAlign::MiddleLeft, head, std::string_view(buffer, std::min(r.size, sizeof buffer)));
  }
  text(1, 0, nameW, TextAlign::MiddleLeft, head, "pass");
  if (gpuTimers) text(1, nameW, colW, TextAlign::MiddleRight, head, "gpu ms");
  text(1, nameW + colW, colW, TextAlign::MiddleRight, head, "cpu ms");
  for (size_t i = 0; i < kPassCount; ++i) {
    const float row = static_cast<float>(i + 2);
    text(row, 0, nameW, TextAlign::MiddleLeft, ink, passName(static_cast<Pass>(i)));
    if (gpuTimers) text(row, nameW, colW, TextAlign::MiddleRight, ink, number(gpuMs_[i]));
    text(row, nameW + colW, colW, TextAlign::MiddleRight, ink, number(cpuMs_[i]));
  }
}

}  // namespace shift::app

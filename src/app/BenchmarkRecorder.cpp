/*
 * Gathers timing samples while frames run and turns them into text at the end. Recording only
 * appends samples or swaps in a busier frame's counts; the sorting and averaging wait for report.
 * Frame times and pass times are separate series whose lengths can differ. The percentiles sort
 * the stored lists in place, so arrival order is lost once report has run.
 */
#include "app/BenchmarkRecorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace shift::app {

BenchmarkRecorder::BenchmarkRecorder(size_t frames) {
  frameMs_.reserve(frames);
  for (size_t i = 0; i < kPassCount; ++i) {
    gpu_[i].reserve(frames);
    cpu_[i].reserve(frames);
  }
}

void BenchmarkRecorder::addFrame(double ms, bool counted, const PassTimes& passes) {
  // An uncounted frame loses only its total; its pass times are still considered below.
  if (counted) frameMs_.push_back(ms);
  // Frame 0 is never recorded, and a repeated reading is dropped: after frame 7, another 7 is
  // ignored and 8 is taken.
  if (passes.frame == 0 || passes.frame <= lastPassFrame_) return;
  lastPassFrame_ = passes.frame;
  // Only the latest reading's validity is kept, and report goes by it.
  gpuValid_ = passes.gpuValid;
  for (size_t i = 0; i < kPassCount; ++i) {
    if (passes.gpuValid) gpu_[i].push_back(passes.gpu[i]);
    cpu_[i].push_back(passes.cpu[i]);
  }
}

void BenchmarkRecorder::noteCounts(const FrameStats& stats) {
  // Strictly greater, so the first of equally busy frames stays, and all its counts come from that
  // one frame.
  if (stats.triangles > busiest_.triangles) busiest_ = stats;
}

double BenchmarkRecorder::mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

double BenchmarkRecorder::percentile(std::vector<double>& values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // With 10 values, q 0.5 gives rank 5, index 4, and q 0.95 rounds 9.5 up to rank 10, index 9. A q
  // of 0 gives rank 0, held at index 0 so the unsigned subtraction cannot wrap.
  const double rank = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size()));
  const size_t i = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  return values[std::min(i, values.size() - 1)];
}

void BenchmarkRecorder::report(std::ostream& out, int width, int height, const std::string& quality,
                               const std::string& renderer) {
  for (size_t i = 0; i < kPassCount; ++i) {
    const char* name = passName(static_cast<Pass>(i));
    // The mean too: passes drawn every other frame have a median of either figure.
    const double cpuMean = mean(cpu_[i]);
    // A pass without GPU samples falls back to its CPU figures.
    if (gpuValid_ && !gpu_[i].empty()) {
      const double avg = mean(gpu_[i]), median = percentile(gpu_[i], 0.5), p95 = percentile(gpu_[i], 0.95);
      out << fmt::format("pass {}: gpu mean {:.2f} median {:.2f} p95 {:.2f} ms, cpu mean {:.2f} ms\n", name, avg,
                         median, p95, cpuMean);
    } else {
      const double median = percentile(cpu_[i], 0.5), p95 = percentile(cpu_[i], 0.95);
      out << fmt::format("pass {}: cpu mean {:.2f} median {:.2f} p95 {:.2f} ms (no GPU timer)\n", name, cpuMean,
                         median, p95);
    }
  }
  out << fmt::format("busiest frame: {} triangles, {} draw calls, {} meshes drawn, {} culled, {} shadow casters\n",
                     busiest_.triangles, busiest_.drawCalls, busiest_.meshesDrawn, busiest_.meshesCulled,
                     busiest_.shadowCasters);
  const size_t n = frameMs_.size();
  // min_element returns end() for an empty list, which must not be dereferenced.
  const double lo = n ? *std::min_element(frameMs_.begin(), frameMs_.end()) : 0;
  const double median = percentile(frameMs_, 0.5), p95 = percentile(frameMs_, 0.95);
  out << fmt::format("frame ms: min {:.2f} median {:.2f} p95 {:.2f} ({} frames, {}x{}, quality {}, renderer {})\n", lo,
                     median, p95, n, width, height, quality, renderer);
}

}  // namespace shift::app

#pragma once
// The figures of the benchmark mode (--benchmark): every frame's time and the renderer's per-pass
// times as they arrive, summed up at the end as one line per pass and a last line
//   frame ms: min A median B p95 C (N frames, WxH, quality Q, renderer R)
// Room for the frames is made up front, so recording allocates nothing while frames are timed.
#include <ostream>
#include <string>
#include <vector>

#include "app/render/PassTimer.h"
#include "app/render/Renderer.h"

namespace shift::app {

class BenchmarkRecorder {
 public:
  // Makes room for this many frames (more still work; they may allocate).
  explicit BenchmarkRecorder(size_t frames);
  // Records one frame of ms milliseconds (unless counted is false: a frame drawn with its passes
  // kept apart) and, when they are newer than the last ones recorded, the per-pass times the
  // renderer reports.
  void addFrame(double ms, bool counted, const PassTimes& passes);
  // Keeps the counts of the frame with the most triangles, for the report.
  void noteCounts(const FrameStats& stats);
  size_t frames() const { return frameMs_.size(); }

  // Writes the pass lines, the busiest frame's counts and the frame line; quality and renderer as given, size as WxH.
  void report(std::ostream& out, int width, int height, const std::string& quality, const std::string& renderer);

  // The value at fraction q (0..1) of the sorted values, nearest rank; 0 for none. Sorts values.
  static double percentile(std::vector<double>& values, double q);
  // The mean of values; 0 for none.
  static double mean(const std::vector<double>& values);

 private:
  std::vector<double> frameMs_;
  std::vector<double> gpu_[kPassCount];
  std::vector<double> cpu_[kPassCount];
  FrameStats busiest_;
  uint64_t lastPassFrame_ = 0;
  bool gpuValid_ = false;
};

}  // namespace shift::app

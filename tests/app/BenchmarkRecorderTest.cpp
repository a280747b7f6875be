// The benchmark's figures: nearest-rank percentiles, frames drawn with their passes kept apart
// left out of the frame times, each frame's pass times taken once, and the exact last line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/BenchmarkRecorder.h"

namespace shift::app {
namespace {

TEST(BenchmarkRecorder, PercentilesAreNearestRankOfTheSortedValues) {
  struct Case {
    std::vector<double> values;
    double q;
    double expected;
  } cases[] = {
      {{}, 0.5, 0},
      {{7}, 0.95, 7},
      {{5, 1, 4, 2, 3}, 0.5, 3},
      {{5, 1, 4, 2, 3}, 0, 1},
      {{5, 1, 4, 2, 3}, 1, 5},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 0.95, 19},
      {{4, 3, 2, 1}, 0.5, 2},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.values) + " at " + std::to_string(c.q));
    EXPECT_DOUBLE_EQ(BenchmarkRecorder::percentile(c.values, c.q), c.expected);
  }
}

TEST(BenchmarkRecorder, ReportsEveryPassAndEndsWithTheFrameLine) {
  BenchmarkRecorder recorder(8);
  PassTimes passes;
  passes.gpuValid = true;
  for (int i = 1; i <= 5; ++i) {
    passes.frame = static_cast<uint64_t>(i);
    passes.gpu[static_cast<size_t>(Pass::Opaque)] = i;
    passes.cpu[static_cast<size_t>(Pass::Opaque)] = 2 * i;
    recorder.addFrame(10.0 * i, true, passes);
    // The same pass times again (they arrive frames late): taken once.
    recorder.addFrame(10.0 * i + 1, true, passes);
  }
  // A frame drawn with its passes kept apart is slow and says nothing of the frame rate.
  recorder.addFrame(900, false, passes);
  FrameStats stats;
  stats.triangles = 1234;
  stats.drawCalls = 56;
  recorder.noteCounts(stats);
  EXPECT_EQ(recorder.frames(), 10u);

  std::ostringstream out;
  recorder.report(out, 1280, 720, "low", "llvmpipe (LLVM 15.0.6, 256 bits)");
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), kPassCount + 2) << out.str();
  EXPECT_EQ(lines[static_cast<size_t>(Pass::Opaque)], "pass opaque: gpu mean 3.00 median 3.00 p95 5.00 ms, cpu mean 6.00 ms");
  EXPECT_EQ(lines[0], "pass shadow map: gpu mean 0.00 median 0.00 p95 0.00 ms, cpu mean 0.00 ms");
  EXPECT_NE(lines[kPassCount].find("1234 triangles, 56 draw calls"), std::string::npos) << lines[kPassCount];
  EXPECT_EQ(lines.back(),
            "frame ms: min 10.00 median 30.00 p95 51.00 (10 frames, 1280x720, quality low, renderer llvmpipe (LLVM "
            "15.0.6, 256 bits))");
}

TEST(BenchmarkRecorder, WithoutGpuTimersThePassLinesSaySo) {
  BenchmarkRecorder recorder(2);
  PassTimes passes;
  passes.frame = 1;
  passes.cpu[static_cast<size_t>(Pass::UiText)] = 0.5;
  recorder.addFrame(16, true, passes);
  std::ostringstream out;
  recorder.report(out, 640, 360, "high", "some GPU");
  EXPECT_NE(out.str().find("pass UI text: cpu mean 0.50 median 0.50 p95 0.50 ms (no GPU timer)\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("frame ms: min 16.00 median 16.00 p95 16.00 (1 frames, 640x360, quality high, renderer some GPU)"),
            std::string::npos);
}

}  // namespace
}  // namespace shift::app

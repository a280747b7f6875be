#pragma once
// Times each pass of the renderer's frame: on the GPU with GL_TIME_ELAPSED queries, read a few
// frames late so reading never waits for the driver, and on the CPU (the time the pass's GL calls
// take to issue) with the steady clock, which is all there is when the driver has no timer queries.
// A software rasteriser (llvmpipe) draws a whole frame's passes tile by tile at once, so there
// its query spans overlap and the CPU time of a pass is only its binning. An isolated frame waits
// for each pass to finish (glFinish) before the next begins: then both figures are the pass's own,
// and the frame costs more, so isolated frames are left out of frame times and drawn only now and
// then. Queries are made once; a frame allocates nothing. Needs the GL context current while
// begin/end/frame calls run.
#include <array>
#include <chrono>
#include <cstdint>

namespace shift::app {

enum class Pass : uint8_t {
  ShadowMap,
  Sky,
  Opaque,
  Blended,
  Lines,
  Particles,
  MinimapViews,
  UiText,
  SponsorCard,
  CopyToWindow,
  Count
};
constexpr size_t kPassCount = static_cast<size_t>(Pass::Count);

// The pass's name as the overlay and the benchmark print it ("shadow map", "UI text"...).
const char* passName(Pass pass);

// Milliseconds per pass of one frame; gpu is valid only when gpuValid.
struct PassTimes {
  std::array<double, kPassCount> gpu{};
  std::array<double, kPassCount> cpu{};
  bool gpuValid = false;
  bool isolated = false;  // each pass was finished before the next began
  uint64_t frame = 0;     // the frame these came from, counted from 1; 0 for none yet
};

class PassTimer {
 public:
  PassTimer() = default;
  ~PassTimer();
  PassTimer(const PassTimer&) = delete;
  PassTimer& operator=(const PassTimer&) = delete;

  // Makes the queries when the context offers timer queries; CPU timing only otherwise.
  void create();
  // Starts a frame, isolated or not: collects the results of earlier frames the driver has ready.
  void beginFrame(bool isolate = false);
  // Brackets one pass; a pass begun and ended more than once in a frame adds up (on the GPU, its
  // first kSegments times). Passes must not overlap.
  void begin(Pass pass);
  void end(Pass pass);
  // Ends the frame's bookkeeping; its CPU times are in cpuNow() from here.
  void endFrame();

  // The newest frame whose GPU results have arrived (CPU times of that same frame beside them),
  // or, without timer queries, the frame just ended.
  const PassTimes& latest() const { return latest_; }
  // Likewise the newest isolated frame; frame 0 when there was none.
  const PassTimes& latestIsolated() const { return latestIsolated_; }
  bool gpuTimers() const { return queries_; }

 private:
  static constexpr size_t kSlots = 4;     // frames in flight before a result is given up
  static constexpr size_t kSegments = 2;  // GPU-timed stretches of one pass in a frame
  struct Slot {
    std::array<std::array<unsigned, kSegments>, kPassCount> query{};
    std::array<uint8_t, kPassCount> used{};  // segments begun
    std::array<double, kPassCount> cpu{};
    uint64_t frame = 0;
    bool pending = false;
    bool isolated = false;
  };
  void publish(const PassTimes& t);
  void collect(Slot& slot);

  std::array<Slot, kSlots> slots_{};
  PassTimes latest_, latestIsolated_;
  uint64_t frame_ = 0;
  size_t current_ = 0;
  bool queries_ = false;
  bool open_ = false;  // a GL_TIME_ELAPSED query is running
  std::chrono::steady_clock::time_point started_{};
};

// Times a pass for the length of a scope.
class PassScope {
 public:
  PassScope(PassTimer& timer, Pass pass) : timer_(timer), pass_(pass) { timer_.begin(pass_); }
  ~PassScope() { timer_.end(pass_); }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;

 private:
  PassTimer& timer_;
  Pass pass_;
};

}  // namespace shift::app

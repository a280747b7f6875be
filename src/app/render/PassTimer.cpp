/*
 * Measures how long each render pass takes, using a ring of slots that each hold one frame's
 * queries and CPU times. Calls go beginFrame, then begin and end around each pass, then endFrame.
 * With timer queries, endFrame only marks the slot pending and a later beginFrame collects it;
 * without them, endFrame publishes at once.
 */
#include "app/render/PassTimer.h"

#include <epoxy/gl.h>

namespace shift::app {

const char* passName(Pass pass) {
  switch (pass) {
    case Pass::ShadowMap: return "shadow map";
    case Pass::Sky: return "sky";
    case Pass::Opaque: return "opaque";
    case Pass::Blended: return "blended";
    case Pass::Lines: return "lines";
    case Pass::Particles: return "particles";
    case Pass::MinimapViews: return "minimap views";
    case Pass::UiText: return "UI text";
    case Pass::SponsorCard: return "sponsor card";
    case Pass::CopyToWindow: return "copy to window";
    case Pass::Count: break;
  }
  return "?";
}

// Deletes GL objects, so the context must still be current here.
PassTimer::~PassTimer() {
  if (!queries_) return;
  for (Slot& s : slots_) glDeleteQueries(static_cast<GLsizei>(kPassCount * kSegments), s.query[0].data());
}

void PassTimer::create() {
  if (queries_) return;
  // Timer queries are core from 3.3; older contexts may still have the extension.
  queries_ = epoxy_gl_version() >= 33 || epoxy_has_gl_extension("GL_ARB_timer_query");
  if (!queries_) return;
  // The nested arrays lie contiguously, so one call fills all the slot's names from the first
  // element.
  for (Slot& s : slots_) glGenQueries(static_cast<GLsizei>(kPassCount * kSegments), s.query[0].data());
}

void PassTimer::collect(Slot& slot) {
  if (!slot.pending) return;
  for (size_t i = 0; i < kPassCount; ++i)
    for (size_t k = 0; k < slot.used[i]; ++k) {
      GLint ready = 0;
      glGetQueryObjectiv(slot.query[i][k], GL_QUERY_RESULT_AVAILABLE, &ready);
      if (!ready) return;
    }
  PassTimes t;
  t.gpuValid = true;
  t.isolated = slot.isolated;
  t.frame = slot.frame;
  t.cpu = slot.cpu;
  for (size_t i = 0; i < kPassCount; ++i)
    for (size_t k = 0; k < slot.used[i]; ++k) {
      GLuint64 ns = 0;
      glGetQueryObjectui64v(slot.query[i][k], GL_QUERY_RESULT, &ns);
      // Nanoseconds to milliseconds, summed over the pass's segments: 2500000 becomes 2.5.
      t.gpu[i] += static_cast<double>(ns) * 1e-6;
    }
  slot.pending = false;
  publish(t);
}

// Slots may be collected out of frame order, so only a higher frame number replaces what is held.
void PassTimer::publish(const PassTimes& t) {
  if (t.frame > latest_.frame) latest_ = t;
  if (t.isolated && t.frame > latestIsolated_.frame) latestIsolated_ = t;
}

void PassTimer::beginFrame(bool isolate) {
  ++frame_;
  current_ = static_cast<size_t>(frame_ % kSlots);
  if (queries_) {
    // Oldest first, so latest_ ends on the newest that is ready.
    for (size_t k = 1; k <= kSlots; ++k) collect(slots_[(current_ + k) % kSlots]);
  }
  // An isolated frame starts with nothing of the last one still being drawn.
  if (isolate) glFinish();
  Slot& s = slots_[current_];
  s.pending = false;  // a result still not ready after kSlots frames is given up
  s.used.fill(0);
  s.cpu.fill(0);
  s.frame = frame_;
  s.isolated = isolate;
}

void PassTimer::begin(Pass pass) {
  const auto i = static_cast<size_t>(pass);
  Slot& s = slots_[current_];
  // GL allows one GL_TIME_ELAPSED query at a time. Once a pass has used its segments, only its CPU
  // time keeps adding up.
  if (queries_ && s.used[i] < kSegments && !open_) {
    glBeginQuery(GL_TIME_ELAPSED, s.query[i][s.used[i]]);
    ++s.used[i];
    open_ = true;
  }
  started_ = std::chrono::steady_clock::now();
}

void PassTimer::end(Pass pass) {
  const auto i = static_cast<size_t>(pass);
  Slot& s = slots_[current_];
  if (open_) {
    glEndQuery(GL_TIME_ELAPSED);
    open_ = false;
  }
  // Comes before the clock is read, so an isolated pass's CPU time includes the wait for the GPU.
  if (s.isolated) glFinish();
  s.cpu[i] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
}

void PassTimer::endFrame() {
  Slot& s = slots_[current_];
  if (queries_) {
    // A frame in which no query was begun stays unmarked and is not published.
    for (uint8_t u : s.used) s.pending = s.pending || u > 0;
    return;
  }
  PassTimes t;
  t.isolated = s.isolated;
  t.frame = s.frame;
  t.cpu = s.cpu;
  publish(t);
}

}  // namespace shift::app

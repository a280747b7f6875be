/*
 * Holds one process-wide screen size that starts at the defaults and is replaced only by sizes of
 * at least one pixel each way.
 */
#include "platform/input/Screen.h"

#include "platform/core/Log.h"
#include "platform/typeinfo/ClassInfo.h"

namespace shift::platform {
namespace {
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
int gWidth = kDefaultWidth;
int gHeight = kDefaultHeight;
// Initialising this constant is what registers the hook at start-up; its value is not read.
[[maybe_unused]] const bool kReset = Registry::addResetHook(&Screen::reset);
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::setSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::info("Screen: ignored a screen size of {} x {}", width, height);
    return;
  }
  gWidth = width;
  gHeight = height;
}

void Screen::reset() {
  gWidth = kDefaultWidth;
  gHeight = kDefaultHeight;
}

}  // namespace shift::platform

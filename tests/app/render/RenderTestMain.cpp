// Entry point of the app tests, kept weak so a shared one for tests/app can take over.
// The log stays off the console unless SHIFT_TEST_LOG=1.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"

__attribute__((weak)) int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* show = std::getenv("SHIFT_TEST_LOG");
  shift::platform::Log::setConsole(show && *show == '1');
  return RUN_ALL_TESTS();
}

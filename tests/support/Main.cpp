// Test entry point: the debug log stays quiet on the console (tests read it from memory);
// SHIFT_TEST_LOG=1 shows it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* show = std::getenv("SHIFT_TEST_LOG");
  shift::platform::Log::setConsole(show && *show == '1');
  return RUN_ALL_TESTS();
}

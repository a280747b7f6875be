// Test entry point: the debug log stays quiet on the console (tests read it from memory);
// SHIFT_TEST_LOG=1 shows it. Every case starts from a fresh process state.
#include <gtest/gtest.h>

#include <cstdlib>

#include "demo/DemoClasses.h"
#include "platform/core/Log.h"
#include "support/ProcessState.h"

namespace {

class FreshProcess : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { shift::testing::resetProcess(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The content tests load the shipped demo scenes.
  shift::demo::registerClasses();
  const char* show = std::getenv("SHIFT_TEST_LOG");
  shift::platform::Log::setConsole(show && *show == '1');
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcess);
  return RUN_ALL_TESTS();
}

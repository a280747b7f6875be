#include "platform/ui/KeyRepeat.h"

#include <gtest/gtest.h>

#include <string>

namespace shift::testing {
namespace {
using platform::KeyRepeat;

// The moves a key held for `seconds` gives at `fps`: the press, then every repeat that falls due.
int movesFor(float seconds, float fps) {
  KeyRepeat repeat;
  repeat.press();
  int moves = 1;
  const float dt = 1.0f / fps;
  const int frames = static_cast<int>(seconds * fps + 0.5f);
  for (int i = 0; i < frames; ++i) moves += repeat.advance(dt) ? 1 : 0;
  return moves;
}

TEST(KeyRepeatTest, AHeldKeyMovesOnceThenAfterTheDelayAtTheInterval) {
  struct Case {
    float seconds;
    float fps;
    int moves;
  } cases[] = {
      {0.05f, 60, 1},  // a tap
      {0.35f, 60, 1},  // still inside the delay
      {0.45f, 60, 2},  // the first repeat at 0.4 s
      {0.50f, 60, 2},
      {0.55f, 60, 3},  // the next at 0.52 s
      {1.05f, 60, 7},  // 0.4, 0.52, 0.64, 0.76, 0.88, 1.0
      {2.00f, 60, 15},
      {1.05f, 30, 7},  // the same at other frame rates
      {1.05f, 144, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.fps) + " fps");
    EXPECT_EQ(movesFor(c.seconds, c.fps), c.moves);
  }
}

TEST(KeyRepeatTest, ALongFrameGivesOneMoveAndANewPressStartsTheDelayAgain) {
  KeyRepeat repeat;
  repeat.press();
  EXPECT_TRUE(repeat.advance(2.0f)) << "a hitch of two seconds";
  EXPECT_FALSE(repeat.advance(0.05f)) << "no burst of the repeats it skipped";
  EXPECT_TRUE(repeat.advance(0.08f));
  repeat.press();
  EXPECT_FALSE(repeat.advance(0.3f));
  EXPECT_TRUE(repeat.advance(0.11f));
}

}  // namespace
}  // namespace shift::testing

/*
 * Checks, row by row, how a level number preset on an object combines with the shared static one:
 * each row sets the static, wakes one object carrying the component, and reads the static back.
 */
#include <gtest/gtest.h>

#include "support/TestEngine.h"
#include "game/flow/DefaultLevelNumber.h"
#include "game/flow/LevelSelectionManager.h"

namespace shift::testing {
namespace {
using game::DefaultLevelNumber;
using game::LevelSelectionManager;

class DefaultLevelNumberTest : public EngineTest {};

TEST_F(DefaultLevelNumberTest, PicksItsLevelOnlyWhenNoneWasChosen) {
  struct Case {
    const char* name;
    int chosen, level, expected;
  } cases[] = {
      {"nothing chosen yet", 0, 6, 6},
      {"a chosen level stays", 3, 6, 3},
      {"level 10 is a chosen level", 10, 6, 10},
      {"an out-of-range number counts as none", 11, 2, 2},
      {"a bad setting is refused", 0, 12, 0},
  };
  for (const Case& c : cases) {
    // The static keeps its value between rows, so each row writes it first; otherwise the second
    // row would start from the 6 left by the first.
    LevelSelectionManager::levelnumber = c.chosen;
    // Set up inactive, as the scene loader does, so the field is in place before it wakes.
    auto& o = scene().createObject(c.name);
    o.setActive(false);
    o.addComponent<DefaultLevelNumber>().level = c.level;
    o.setActive(true);
    EXPECT_EQ(LevelSelectionManager::levelnumber, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace shift::testing

/*
 * Pins the starting values of state that outlives a single scene: integers in the saved store and
 * static fields reachable by name. The store test walks the key list on a fresh engine, while the
 * registry test looks up each class, then its static, and compares the value read. It ends by
 * writing through the same lookup, once to a writable static and once to one that refuses.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/state/SavedKeys.h"
#include "platform/reflect/Reflect.h"
#include "platform/store/Store.h"
#include "platform/typeinfo/ClassInfo.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

TEST_F(EngineTest, AFreshStoreReadsZeroForEverySavedKey) {
  std::set<std::string> distinct;
  for (std::string_view key : game::keys::kAll) {
    EXPECT_EQ(engine.store().getInt(key), 0) << key;
    distinct.emplace(key);
  }
  // Two equal keys would both read 0 and pass the loop, but the set would then hold fewer than 16
  // entries.
  EXPECT_EQ(distinct.size(), 16u);
}

// Every process-wide static is registered under its class, reads its starting value and can be
// written by name (what automation scripts do).
TEST(SharedState, EveryProcessWideStaticIsRegisteredWithItsStartingValue) {
  // Uses TEST rather than the engine fixture, so the registry must be filled without an engine
  // being set up by the test.
  struct Case {
    const char* cls;
    const char* name;
    Value start;
  } cases[] = {
      {"LevelSelectionManager", "levelnumber", 0},
      {"PlayerSelectionTranformation", "PlayerCash", 0},
      {"timerhandler", "timerval", false},
      {"CarPower", "ispower", false},
      {"carcontrller", "racevalue", 0},
      {"carcontrller", "brakevalue", 0},
      {"carcontrller", "gear", false},
      {"carcontrller", "steerval", 0.0f},
      {"carcontrller", "steerval1", 0.0f},
      {"BikeController", "raceval1", 0},
      {"BikeController", "steerval1", 0.0f},
      {"CarTrigger", "iscardrive", false},
      {"BikeTrigger", "isbikeride", false},
      {"parkingtrigger", "isfrntt", false},
      {"parkingtriggeer", "isbackt", false},
      {"parkingtrigger1", "isfrnttt", false},
      {"parkingtriggeer1", "isbacktt", false},
      {"StretcherManager1", "isenterr", false},
      {"TerrainTileController", "TERRAIN_SIZE", 500},
  };
  for (const Case& c : cases) {
    const ClassInfo* cls = Registry::find(c.cls);
    ASSERT_NE(cls, nullptr) << c.cls;
    const StaticInfo* s = cls->findStatic(c.name);
    ASSERT_NE(s, nullptr) << c.cls << "." << c.name;
    EXPECT_EQ(s->get(), c.start) << c.cls << "." << c.name;
  }
  const StaticInfo* level = Registry::find("LevelSelectionManager")->findStatic("levelnumber");
  level->set(Value(3));
  EXPECT_EQ(level->get(), Value(3));
  // Puts the starting value back, because the static lives on after this test.
  level->set(Value(0));
  // Registered for reading, but a write must throw GameError.
  EXPECT_THROW(Registry::find("TerrainTileController")->findStatic("TERRAIN_SIZE")->set(Value(1)), GameError);
}

}  // namespace
}  // namespace shift::testing

/*
 * Checks that the pad's dead zones and sensitivities survive the trip through a settings store.
 * Values are fractions in PadResponse and whole percentages in the store, and limits are enforced
 * both when writing and when reading. Applying the settings reads the store and hands the result
 * to Input.
 */
#include "platform/input/PadSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/store/MemoryStore.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Needs no engine, only a store, which is new and empty for each test.
class PadSettingsTest : public ::testing::Test {
 protected:
  MemoryStore store;
};

TEST_F(PadSettingsTest, AStoreNeverWrittenGivesTheDefaults) {
  const PadResponse r = PadSettings::read(store);
  const PadResponse d;
  EXPECT_FLOAT_EQ(r.stickDeadZone, d.stickDeadZone);
  EXPECT_FLOAT_EQ(r.triggerDeadZone, d.triggerDeadZone);
  EXPECT_FLOAT_EQ(r.stickSensitivity, 1);
  EXPECT_FLOAT_EQ(r.triggerSensitivity, 1);
}

TEST_F(PadSettingsTest, WrittenSettingsAreSavedAsPercentagesAndApplied) {
  PadResponse r;
  r.stickDeadZone = 0.3f;
  r.triggerDeadZone = 0.05f;
  r.stickSensitivity = 1.5f;
  // The upper limit is 4, so 9 is stored as 400 percent.
  r.triggerSensitivity = 9;  // beyond the range: saved as its end
  PadSettings::write(store, r);
  EXPECT_EQ(store.getInt(PadSettings::kStickDeadZoneKey), 30);
  EXPECT_EQ(store.getInt(PadSettings::kTriggerDeadZoneKey), 5);
  EXPECT_EQ(store.getInt(PadSettings::kStickSensitivityKey), 150);
  EXPECT_EQ(store.getInt(PadSettings::kTriggerSensitivityKey), 400);
  PadSettings::apply(store);
  EXPECT_FLOAT_EQ(Input::padResponse().stickDeadZone, 0.3f);
  EXPECT_FLOAT_EQ(Input::padResponse().stickSensitivity, 1.5f);
}

TEST_F(PadSettingsTest, SavedValuesOutsideTheirRangesAreReadAsTheNearestEnd) {
  struct Case {
    std::string_view key;
    int saved;
    // A pointer to member lets one loop check whichever field the key belongs to.
    float PadResponse::*field;
    float expected;
  } cases[] = {
      {PadSettings::kStickDeadZoneKey, -40, &PadResponse::stickDeadZone, 0},
      {PadSettings::kStickDeadZoneKey, 100000, &PadResponse::stickDeadZone, PadResponse::kMaxDeadZone},
      {PadSettings::kTriggerDeadZoneKey, 95, &PadResponse::triggerDeadZone, PadResponse::kMaxDeadZone},
      {PadSettings::kStickSensitivityKey, 0, &PadResponse::stickSensitivity, PadResponse::kMinSensitivity},
      {PadSettings::kTriggerSensitivityKey, 2147483647, &PadResponse::triggerSensitivity, PadResponse::kMaxSensitivity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.saved));
    // A separate store per case keeps an earlier case's bad value out of this read.
    MemoryStore s;
    s.setInt(c.key, c.saved);
    EXPECT_FLOAT_EQ(PadSettings::read(s).*c.field, c.expected);
  }
}

}  // namespace
}  // namespace shift::testing

/*
 * Carries the gamepad response between Input and the saved store, as whole percentages in the
 * store and as fractions in Input. Values are clamped in both directions, so an out-of-range saved
 * number does not reach Input through apply.
 */
#include "platform/input/PadSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/store/Store.h"

namespace shift::platform {
namespace {

// The fallback becomes a percentage too, so a missing key and a saved one take the same path. A
// saved 120 for a dead zone becomes 1.2 and is clamped to 0.9.
float readPercent(const Store& store, std::string_view key, float fallback, float lo, float hi) {
  const int saved = store.getInt(key, static_cast<int>(std::lround(fallback * 100)));
  return std::clamp(static_cast<float>(saved) / 100.0f, lo, hi);
}

// Rounds to the nearest percent: 0.256 is stored as 26 and reads back as 0.26.
int percent(float v) { return static_cast<int>(std::lround(v * 100)); }

}  // namespace

PadResponse PadSettings::read(const Store& store) {
  const PadResponse d;
  PadResponse r;
  r.stickDeadZone = readPercent(store, kStickDeadZoneKey, d.stickDeadZone, 0, PadResponse::kMaxDeadZone);
  r.triggerDeadZone = readPercent(store, kTriggerDeadZoneKey, d.triggerDeadZone, 0, PadResponse::kMaxDeadZone);
  r.stickSensitivity = readPercent(store, kStickSensitivityKey, d.stickSensitivity, PadResponse::kMinSensitivity,
                                   PadResponse::kMaxSensitivity);
  r.triggerSensitivity = readPercent(store, kTriggerSensitivityKey, d.triggerSensitivity,
                                     PadResponse::kMinSensitivity, PadResponse::kMaxSensitivity);
  return r;
}

void PadSettings::write(Store& store, const PadResponse& response) {
  const PadResponse r = response.clamped();
  store.setInt(kStickDeadZoneKey, percent(r.stickDeadZone));
  store.setInt(kTriggerDeadZoneKey, percent(r.triggerDeadZone));
  store.setInt(kStickSensitivityKey, percent(r.stickSensitivity));
  store.setInt(kTriggerSensitivityKey, percent(r.triggerSensitivity));
}

void PadSettings::apply(const Store& store) { Input::setPadResponse(read(store)); }

}  // namespace shift::platform

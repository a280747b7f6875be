#pragma once
// The gamepad's dead zones and sensitivities as the player saved them: four whole percentages
// in the saved store, read into Input's PadResponse at start and written back when changed.
//   "opt.padStickDeadZone"      0..90, 20 when never written
//   "opt.padTriggerDeadZone"    0..90, 10 when never written
//   "opt.padStickSensitivity"   25..400, 100 when never written
//   "opt.padTriggerSensitivity" 25..400, 100 when never written
// A saved value outside its range is read as the nearest end of it.
#include <string_view>

#include "platform/input/Input.h"

namespace shift::platform {

class Store;

class PadSettings {
 public:
  static constexpr std::string_view kStickDeadZoneKey = "opt.padStickDeadZone";
  static constexpr std::string_view kTriggerDeadZoneKey = "opt.padTriggerDeadZone";
  static constexpr std::string_view kStickSensitivityKey = "opt.padStickSensitivity";
  static constexpr std::string_view kTriggerSensitivityKey = "opt.padTriggerSensitivity";

  // The response saved in store (defaults for keys never written, clamped to the ranges).
  static PadResponse read(const Store& store);
  // Writes response to store as percentages (after clamping it to the ranges).
  static void write(Store& store, const PadResponse& response);
  // Reads store and makes it Input's response.
  static void apply(const Store& store);
};

}  // namespace shift::platform

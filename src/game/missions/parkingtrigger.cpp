/*
 * Mirrors a tagged overlap in a static flag, set and cleared by trigger events rather than tested
 * each frame.
 */
#include "game/missions/parkingtrigger.h"

#include "game/missions/ParkingSensor.h"
#include "game/state/Tags.h"
#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(parkingtrigger) { r.staticField<&parkingtrigger::isfrntt>("isfrntt"); }

void parkingtrigger::Start() { isfrntt = false; }

void parkingtrigger::OnTriggerEnter(platform::Collider& other) {
  // Colliders that fail the match leave before the flag is touched, so they are not logged either.
  if (!parking_sensor::matches(object(), tags::PlayerCar, other, tags::TP)) return;
  isfrntt = true;
  platform::Log::info("helooo im the front triiger");
}

void parkingtrigger::OnTriggerExit(platform::Collider& other) {
  if (parking_sensor::matches(object(), tags::PlayerCar, other, tags::TP)) isfrntt = false;
}

}  // namespace shift::game

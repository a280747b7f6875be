/*
 * Holds a static flag raised between a matching trigger entry and the matching exit, using its own
 * variable apart from parkingtrigger's.
 */
#include "game/missions/parkingtrigger1.h"

#include "game/missions/ParkingSensor.h"
#include "game/state/Tags.h"
#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(parkingtrigger1) { r.staticField<&parkingtrigger1::isfrnttt>("isfrnttt"); }

// Static storage survives a scene change, so each start has to lower the flag itself.
void parkingtrigger1::Start() { isfrnttt = false; }

void parkingtrigger1::OnTriggerEnter(platform::Collider& other) {
  if (!parking_sensor::matches(object(), tags::PlayerCar, other, tags::TP)) return;
  isfrnttt = true;
  platform::Log::info("helooo im the front triiger");
}

void parkingtrigger1::OnTriggerExit(platform::Collider& other) {
  if (parking_sensor::matches(object(), tags::PlayerCar, other, tags::TP)) isfrnttt = false;
}

}  // namespace shift::game

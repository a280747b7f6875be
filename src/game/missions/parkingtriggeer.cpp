/*
 * Keeps one static flag in step with trigger events: a matching entry raises it and a matching
 * exit lowers it.
 */
#include "game/missions/parkingtriggeer.h"

#include "game/missions/ParkingSensor.h"
#include "game/state/Tags.h"
#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(parkingtriggeer) { r.staticField<&parkingtriggeer::isbackt>("isbackt"); }

// A static outlives its scene, so without this a flag still raised from before would already count
// here.
void parkingtriggeer::Start() { isbackt = false; }

void parkingtriggeer::OnTriggerEnter(platform::Collider& other) {
  if (!parking_sensor::matches(object(), tags::CTB, other, tags::TP1)) return;
  isbackt = true;
  platform::Log::info("im the back triiger");
}

void parkingtriggeer::OnTriggerExit(platform::Collider& other) {
  if (parking_sensor::matches(object(), tags::CTB, other, tags::TP1)) isbackt = false;
}

}  // namespace shift::game

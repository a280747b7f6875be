/*
 * Turns trigger entries and exits into a static flag, which changes only for the tag pair the
 * matching helper accepts.
 */
#include "game/missions/parkingtriggeer1.h"

#include "game/missions/ParkingSensor.h"
#include "game/state/Tags.h"
#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(parkingtriggeer1) { r.staticField<&parkingtriggeer1::isbacktt>("isbacktt"); }

void parkingtriggeer1::Start() { isbacktt = false; }

void parkingtriggeer1::OnTriggerEnter(platform::Collider& other) {
  if (!parking_sensor::matches(object(), tags::CTB, other, tags::TP1)) return;
  isbacktt = true;
  platform::Log::info("im the back triiger");
}

// Applies the same test as the entry, so another collider leaving the volume cannot lower the
// flag.
void parkingtriggeer1::OnTriggerExit(platform::Collider& other) {
  if (parking_sensor::matches(object(), tags::CTB, other, tags::TP1)) isbacktt = false;
}

}  // namespace shift::game

/*
 * Mirrors one of four shared parking flags onto a light object, with hospital choosing the stage
 * and back choosing the sensor.
 */
#include "game/missions/ParkingPadLight.h"

#include "game/missions/parkingtriggeer.h"
#include "game/missions/parkingtriggeer1.h"
#include "game/missions/parkingtrigger.h"
#include "game/missions/parkingtrigger1.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(ParkingPadLight) {
  r.field<&ParkingPadLight::hospital>("hospital");
  r.field<&ParkingPadLight::back>("back");
  r.field<&ParkingPadLight::lit>("lit");
}

bool ParkingPadLight::sensed() const {
  if (hospital) return back ? parkingtriggeer1::isbacktt : parkingtrigger1::isfrnttt;
  return back ? parkingtriggeer::isbackt : parkingtrigger::isfrntt;
}

void ParkingPadLight::LateUpdate() {
  const bool on = sensed();
  // Compares with the object's own active state first, so setActive is called only when the flag
  // and the light disagree.
  if (lit->activeSelf() != on) lit->setActive(on);
}

}  // namespace shift::game

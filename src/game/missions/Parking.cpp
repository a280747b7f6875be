/*
 * Runs the pickup stage: it waits for both parking flags, parks the vehicle, and later hands over
 * to the next stage. Update polls flags that the two sensor classes share as statics, and park
 * makes the changes and schedules delay. The vehicle stays frozen from park until delay releases
 * it.
 */
#include "game/missions/Parking.h"

#include "game/missions/ParkedVehicle.h"
#include "game/missions/parkingtriggeer.h"
#include "game/missions/parkingtrigger.h"
#include "game/player/VehicleEntry.h"
#include "game/state/CalledNames.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/kit/FollowCamera.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Canvas.h"

namespace shift::game {

using platform::Access;
using namespace parked_vehicle;

SHIFT_REGISTER(Parking) {
  r.field<&Parking::StrectcherPP>("StrectcherPP");
  r.field<&Parking::carcnvs>("carcnvs");
  r.field<&Parking::ambulance>("ambulance");
  r.field<&Parking::isparkk>("isparkk");
  r.field<&Parking::nextparking>("nextparking");
  r.field<&Parking::playerselected>("playerselected", Access::ReadOnly);
  r.method<&Parking::delay>("delay");
}

void Parking::Start() { playerselected = vehicle_entry::selected(); }

void Parking::Update() {
  // isparkk closes this test after the first success; otherwise flags that stay up would park the
  // vehicle and schedule delay again on every frame.
  if (!(parkingtriggeer::isbackt && parkingtrigger::isfrntt && !isparkk)) return;
  park();
  isparkk = true;
  platform::Log::info("parkt the car");
}

void Parking::park() {
  carcnvs->setEnabled(false);
  platform::FollowCamera::setTarget(&part(*ambulance.at(vehicle_entry::selected()), kPickupViewChild));
  StrectcherPP->setActive(true);
  platform::SceneObject& vehicle = *ambulance.at(playerselected);
  // A kinematic body ignores forces and gravity, so the vehicle holds its place while the crew
  // works.
  vehicle_entry::bodyOf(vehicle).setKinematic(true);
  Invoke(names::delay, kReleaseDelay);
  door(vehicle, kFirstDoorChild).setEnabled(true);
  door(vehicle, kSecondDoorChild).setEnabled(true);
}

void Parking::delay() {
  vehicle_entry::bodyOf(*ambulance.at(playerselected)).setKinematic(false);
  platform::MinimapMarker::destroyNamed(object().scene(), names::ObjectiveMarker);
  nextparking->setActive(true);
  // Comes last, once the next stage is already showing, because it switches off the object this
  // stage itself runs on.
  object().setActive(false);
}

}  // namespace shift::game

/*
 * Runs the hospital stage, from both parking flags being up to the level's completion. Update
 * calls park once, and park sets two timers from the same moment: delay2 brings in the crew and
 * delay ends the level. The steps that touch the vehicle go through vehicle(), which looks up the
 * selected player's entry afresh.
 */
#include "game/missions/Parking1.h"

#include "game/flow/GameControllerMain.h"
#include "game/missions/ParkedVehicle.h"
#include "game/missions/parkingtriggeer1.h"
#include "game/missions/parkingtrigger1.h"
#include "game/player/VehicleEntry.h"
#include "game/state/CalledNames.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/kit/FollowCamera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Canvas.h"

namespace shift::game {

using namespace parked_vehicle;

SHIFT_REGISTER(Parking1) {
  r.field<&Parking1::StrectcherPP>("StrectcherPP");
  r.field<&Parking1::StrectcherPP1>("StrectcherPP1");
  r.field<&Parking1::carcnvs>("carcnvs");
  r.field<&Parking1::ambulance>("ambulance");
  r.field<&Parking1::isparkk>("isparkk");
  r.field<&Parking1::gcm>("gcm");
  r.method<&Parking1::delay2>("delay2");
  r.method<&Parking1::delay>("delay");
}

platform::SceneObject& Parking1::vehicle() const { return *ambulance.at(vehicle_entry::selected()); }

// Clears the registered field, so a value set on the object beforehand cannot keep the stage from
// parking.
void Parking1::Start() { isparkk = false; }

void Parking1::Update() {
  if (!(parkingtriggeer1::isbacktt && parkingtrigger1::isfrnttt && !isparkk)) return;
  park();
  isparkk = true;
  platform::Log::info("parkt the car");
}

void Parking1::park() {
  // The two door animators use differently spelled parameters, "isclosed" and "isclose", so the
  // names cannot be swapped or merged without changing the animators too.
  door(vehicle(), kFirstDoorChild).SetBool("isclosed", false);
  door(vehicle(), kSecondDoorChild).SetBool("isclose", false);
  Invoke(names::delay2, kCrewDelay);
  carcnvs->setEnabled(false);
  StrectcherPP1->setActive(false);
  vehicle_entry::bodyOf(vehicle()).setKinematic(true);
  // Counted from parking, not from delay2: the crew appears at 0.7 s and the level ends at 10 s,
  // which leaves it on show for about 9.3 s.
  Invoke(names::delay, kCompleteDelay);
}

void Parking1::delay2() {
  platform::FollowCamera::setTarget(&part(vehicle(), kHospitalViewChild));
  StrectcherPP->setActive(true);
}

void Parking1::delay() {
  gcm->LevelComplete();
  platform::Log::info("Task is complete");
  StrectcherPP->setActive(false);
  object().setActive(false);
}

}  // namespace shift::game

/*
 * Update walks the crew until a trigger contact tagged tags::Finish raises isenter. That contact
 * then hands control back to the vehicle in one go: camera, doors and controls, with the crew's
 * own object switched off last.
 */
#include "game/missions/StretcherManager.h"

#include "game/missions/StretcherWalk.h"
#include "game/player/VehicleEntry.h"
#include "game/state/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/kit/FollowCamera.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Canvas.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(StretcherManager) {
  r.field<&StretcherManager::targetpoints>("targetpoints");
  r.field<&StretcherManager::ambulncpp>("ambulncpp");
  r.field<&StretcherManager::anm>("anm");
  r.field<&StretcherManager::anmm>("anmm");
  r.field<&StretcherManager::isenter>("isenter", Access::ReadOnly);
  r.field<&StretcherManager::amblncnvs>("amblncnvs");
  r.field<&StretcherManager::ambulacnee>("ambulacnee");
}

void StretcherManager::Update() {
  if (!isenter) stretcher_walk::step(transform(), *targetpoints);
}

void StretcherManager::OnTriggerEnter(platform::Collider& other) {
  if (!other.compareTag(tags::Finish)) return;
  platform::Log::info("heloooooo");
  isenter = true;
  ambulncpp->setActive(true);
  // The chosen player's number is the list index, so ambulacnee needs an entry for every number
  // selected() can return.
  platform::FollowCamera::setTarget(&ambulacnee.at(vehicle_entry::selected()).get());
  // The two animators use different parameter names, "isclosed" and "isclose", so the strings are
  // not interchangeable.
  anm->SetBool("isclosed", true);
  anmm->SetBool("isclose", true);
  amblncnvs->setEnabled(true);
  object().setActive(false);
}

}  // namespace shift::game

/*
 * Walks a crew until the static isenterr is set; because all instances share it, one arrival halts
 * the others where they stand.
 */
#include "game/missions/StretcherManager1.h"

#include "game/missions/StretcherWalk.h"
#include "game/state/Tags.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(StretcherManager1) {
  r.field<&StretcherManager1::targetpoints>("targetpoints");
  r.staticField<&StretcherManager1::isenterr>("isenterr");
}

void StretcherManager1::Start() { isenterr = false; }

void StretcherManager1::Update() {
  if (!isenterr) stretcher_walk::step(transform(), *targetpoints);
}

void StretcherManager1::OnTriggerEnter(platform::Collider& other) {
  if (!other.compareTag(tags::Finnish)) return;
  // Only the arriving crew is hidden; the others stop but stay visible.
  isenterr = true;
  object().setActive(false);
}

}  // namespace shift::game

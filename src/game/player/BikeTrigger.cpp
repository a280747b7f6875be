/*
 * Switches the player between walking and riding by toggling paired objects: characters, controls
 * and cameras. The trigger volume shows the button, Update maps a key to the same handler, and the
 * static flag picks getOn or getOff. Both directions use selected() to index the two character
 * lists, so those must keep the same order.
 */
#include "game/player/BikeTrigger.h"

#include "game/flow/LevelSelectionManager.h"
#include "game/player/VehicleEntry.h"
#include "game/state/SavedKeys.h"
#include "game/state/Tags.h"
#include "game/state/GameActions.h"
#include "platform/input/Actions.h"
#include "platform/input/Input.h"
#include "platform/kit/Minimap.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Canvas.h"

namespace shift::game {

SHIFT_REGISTER(BikeTrigger) {
  r.field<&BikeTrigger::bikeplayer>("bikeplayer");
  r.field<&BikeTrigger::mainplayer>("mainplayer");
  r.field<&BikeTrigger::bikecanvas>("bikecanvas");
  r.field<&BikeTrigger::ruvocanvas>("ruvocanvas");
  r.field<&BikeTrigger::ruvocamera>("ruvocamera");
  r.field<&BikeTrigger::bikecamera>("bikecamera");
  r.field<&BikeTrigger::bikebutton>("bikebutton");
  r.field<&BikeTrigger::Playerposition>("Playerposition");
  r.field<&BikeTrigger::blminii>("blminii");
  r.field<&BikeTrigger::levelss>("levelss");
  r.field<&BikeTrigger::mmicon>("mmicon");
  r.staticField<&BikeTrigger::isbikeride>("isbikeride");
  r.method<&BikeTrigger::onBikeridebuttonclick>("onBikeridebuttonclick");
}

using namespace vehicle_entry;

void BikeTrigger::Start() {
  // A kinematic body ignores forces and gravity, so the parked motorcycle stays put until getOn
  // frees it.
  bodyOf(object()).setKinematic(true);
  bikebutton->setActive(false);
}

void BikeTrigger::Update() {
  if (!platform::Actions::down(actions::GetOnOff)) return;
  // Either button calls the same handler, whichever way isbikeride points (it outlives a level).
  if (platform::shownOnScreen(*bikebutton) || platform::shownOnScreen(*bikecanvas)) onBikeridebuttonclick();
}

void BikeTrigger::OnTriggerStay(platform::Collider& other) {
  // Shown on each stay event rather than on entry, so the button comes back if another collider's
  // exit hid it while the player is still inside.
  if (other.compareTag(tags::Player)) bikebutton->setActive(true);
}

void BikeTrigger::OnTriggerExit(platform::Collider& /*other*/) { bikebutton->setActive(false); }

void BikeTrigger::onBikeridebuttonclick() {
  if (!isbikeride)
    getOn();
  else
    getOff();
}

void BikeTrigger::getOn() {
  // Set here so that the next press goes to getOff.
  isbikeride = true;
  ruvocanvas->setEnabled(false);
  bikecanvas->setActive(true);
  mainplayer.at(selected())->setActive(false);
  bikeplayer.at(selected())->setActive(true);
  ruvocamera->setActive(false);
  bikecamera->setActive(true);
  bikebutton->setActive(false);
  // The on-foot character was just deactivated, so the minimap has to follow the motorcycle
  // instead.
  blminii->setTarget(&object());
  missionStage(levelss, 0).setActive(true);
  bodyOf(object()).setKinematic(false);
  mmicon->Hide();
}

void BikeTrigger::getOff() {
  isbikeride = false;
  ruvocanvas->setEnabled(true);
  bikecanvas->setActive(false);
  // The same entry that getOn deactivated, provided selected() has not changed during the ride.
  mainplayer.at(selected())->setActive(true);
  // Position only: the character keeps the heading it had when it got on.
  mainplayer.at(selected())->transform().setPosition(Playerposition->transform().position());
  bikeplayer.at(selected())->setActive(false);
  ruvocamera->setActive(true);
  bikebutton->setActive(false);
  bikecamera->setActive(false);
  missionStage(levelss, 1).setActive(true);
  // Hands the minimap back to the character, since the motorcycle stays behind.
  blminii->setTarget(&mainplayer.at(selected()).get());
  mmicon->Hide();
  solidBoxOf(object()).setEnabled(false);
  // With its solid box off, a body left dynamic could sink through the ground; kinematic holds it
  // where it was left.
  bodyOf(object()).setKinematic(true);
}

}  // namespace shift::game

/*
 * Switches the player between walking and driving a parked car. The trigger callbacks show and
 * hide the button; a click or the action key reaches oncarbuttonclick, where the static
 * iscardrive, shared by all cars, picks enter or leave. Those two mirror each other over
 * characters, cameras, controls and minimap, and hand the car's body to physics or take it back.
 */
#include "game/player/CarTrigger.h"

#include "game/flow/LevelSelectionManager.h"
#include "game/player/VehicleEntry.h"
#include "game/state/SavedKeys.h"
#include "game/state/GameActions.h"
#include "game/state/Tags.h"
#include "platform/input/Actions.h"
#include "platform/kit/Minimap.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Canvas.h"

namespace shift::game {

SHIFT_REGISTER(CarTrigger) {
  r.field<&CarTrigger::carplayer>("carplayer");
  r.field<&CarTrigger::mainplayer>("mainplayer");
  r.field<&CarTrigger::carcanvas>("carcanvas");
  r.field<&CarTrigger::ruvocanvas>("ruvocanvas");
  r.field<&CarTrigger::ruvocamera>("ruvocamera");
  r.field<&CarTrigger::carcamera>("carcamera");
  r.field<&CarTrigger::carbutton>("carbutton");
  r.field<&CarTrigger::playerposition>("playerposition");
  r.field<&CarTrigger::blmini>("blmini");
  r.field<&CarTrigger::levelsss>("levelsss");
  r.field<&CarTrigger::NextObjective>("NextObjective");
  r.field<&CarTrigger::mmicon>("mmicon");
  r.field<&CarTrigger::bluecar>("bluecar");
  r.staticField<&CarTrigger::iscardrive>("iscardrive");
  r.method<&CarTrigger::oncarbuttonclick>("oncarbuttonclick");
  r.method<&CarTrigger::okbtnn>("okbtnn");
}

using namespace vehicle_entry;

void CarTrigger::Start() {
  // A kinematic body ignores forces and gravity, so the car stays put until enter frees it.
  bodyOf(object()).setKinematic(true);
  carbutton->setActive(false);
}

void CarTrigger::Update() {
  if (platform::Actions::down(actions::GetOnOff) && platform::shownOnScreen(*carbutton)) oncarbuttonclick();
}

void CarTrigger::OnTriggerStay(platform::Collider& other) {
  // Runs as long as the contact lasts, so a button hidden by enter or leave returns while a Player
  // collider is still inside.
  if (other.compareTag(tags::Player)) carbutton->setActive(true);
}

void CarTrigger::OnTriggerExit(platform::Collider& /*other*/) { carbutton->setActive(false); }

void CarTrigger::oncarbuttonclick() {
  if (!iscardrive)
    enter();
  else
    leave();
}

void CarTrigger::okbtnn() { NextObjective->setActive(false); }

void CarTrigger::enter() {
  // The flag flips before any reference is used, so if a missing one stops the call midway, the
  // next press already goes the other way.
  iscardrive = true;
  ruvocanvas->setEnabled(false);
  carcanvas->setActive(true);
  mainplayer.at(selected())->setActive(false);
  carplayer.at(selected())->setActive(true);
  ruvocamera->setActive(false);
  carcamera->setActive(true);
  carbutton->setActive(false);
  const int level = LevelSelectionManager::levelnumber;
  // Only these two levels retarget the minimap and free a body. In level 3, say, neither branch
  // runs and the car stays kinematic.
  if (level == kBlueCarLevel) {
    blmini->setTarget(&bluecar.get());
    bodyOf(*bluecar).setKinematic(false);
  } else if (level == kOwnCarLevel) {
    blmini->setTarget(&transform().getChild(kFollowedChild).object());
    bodyOf(object()).setKinematic(false);
  }
  missionStage(levelsss, 0).setActive(true);
  mmicon->Hide();
}

void CarTrigger::leave() {
  iscardrive = false;
  ruvocanvas->setEnabled(true);
  carcanvas->setActive(false);
  mainplayer.at(selected())->setActive(true);
  carplayer.at(selected())->setActive(false);
  // Position only: the character keeps the heading it had when it got in.
  mainplayer.at(selected())->transform().setPosition(playerposition->transform().position());
  ruvocamera->setActive(true);
  carcamera->setActive(false);
  NextObjective->setActive(true);
  missionStage(levelsss, 1).setActive(true);
  // Done in every level, since enter may have pointed the minimap at a car.
  blmini->setTarget(&mainplayer.at(selected()).get());
  mmicon->Hide();
  carbutton->setActive(false);
  // Level 6 parks bluecar and every other level this object, whose body is already kinematic
  // wherever enter did not free it.
  platform::SceneObject& parked = LevelSelectionManager::levelnumber == kBlueCarLevel ? bluecar.get() : object();
  solidBoxOf(parked).setEnabled(false);
  // With its solid box off, a body still under physics could drop through the ground; kinematic
  // holds it where it was left.
  bodyOf(parked).setKinematic(true);
}

}  // namespace shift::game

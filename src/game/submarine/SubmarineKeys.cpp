/*
 * Polls the actions once per frame and compares each with the state remembered from the frame
 * before, so a control is touched only when its key goes down or comes up. Hold buttons and the
 * repair area get a begin and an end; the other controls get one click on the way down. The
 * remembered states are rewritten every frame, even when a control is unset or hidden, so a key
 * pressed while its control is hidden does not act when the control appears later.
 */
#include "game/submarine/SubmarineKeys.h"

#include "game/submarine/LeakController.h"
#include "game/state/GameActions.h"
#include "platform/input/Actions.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"

namespace shift::game {

using platform::Actions;

namespace {

// A click on an edge, only on a control a player could press now.
void clickOn(bool pressedNow, platform::Button* b) {
  if (pressedNow && b && platform::shownOnScreen(b->object())) b->click();
}
}  // namespace

SHIFT_REGISTER(SubmarineKeys) {
  r.field<&SubmarineKeys::climb>("climb");
  r.field<&SubmarineKeys::dive>("dive");
  r.field<&SubmarineKeys::turnLeft>("turnLeft");
  r.field<&SubmarineKeys::turnRight>("turnRight");
  r.field<&SubmarineKeys::fire>("fire");
  r.field<&SubmarineKeys::switchWeapon>("switchWeapon");
  r.field<&SubmarineKeys::multipleTorpedos>("multipleTorpedos");
  r.field<&SubmarineKeys::guidedTorpedos>("guidedTorpedos");
  r.field<&SubmarineKeys::armour>("armour");
  r.field<&SubmarineKeys::precision>("precision");
  r.field<&SubmarineKeys::pause>("pause");
  r.field<&SubmarineKeys::upgrades>("upgrades");
  r.field<&SubmarineKeys::leaks>("leaks");
}

void SubmarineKeys::Update() {
  // A stick counts as held past half way (the action table's rule), so a resting thumb does nothing.
  const bool now[kHeldCount] = {
      Actions::held(actions::SubClimb),    Actions::held(actions::SubDive), Actions::held(actions::SubTurnLeft),
      Actions::held(actions::SubTurnRight), Actions::held(actions::SubFire), Actions::held(actions::SubRepair),
  };
  platform::HoldButton* holds[kRepair] = {climb.getOrNull(), dive.getOrNull(), turnLeft.getOrNull(),
                                          turnRight.getOrNull(), fire.getOrNull()};
  for (int i = 0; i < kRepair; ++i) {
    platform::HoldButton* b = holds[i];
    if (!b || now[i] == held_[i]) continue;
    // A press needs a visible control but a release does not, so a button hidden while its key is
    // down is still let go.
    if (now[i] && platform::shownOnScreen(b->object()))
      b->press();
    else if (!now[i])
      b->release();
  }
  if (LeakController* l = leaks.getOrNull()) {
    // The touch lands in the centre of the area: a start of 100 and a width of 60 give x = 130.
    if (now[kRepair] && !held_[kRepair])
      l->BeginLeakRepair({l->repairAreaStartX + l->repairAreaWidth / 2, l->repairAreaStartY + l->repairAreaHeight / 2, 0});
    else if (!now[kRepair] && held_[kRepair])
      l->EndLeakRepair();
  }
  for (int i = 0; i < kHeldCount; ++i) held_[i] = now[i];

  struct Click {
    std::string_view action;
    platform::Button* control;
  };
  const Click clicks[kClickCount] = {
      {actions::SubWeapon, switchWeapon.getOrNull()},   {actions::SubMultiple, multipleTorpedos.getOrNull()},
      {actions::SubGuided, guidedTorpedos.getOrNull()}, {actions::SubArmour, armour.getOrNull()},
      {actions::SubAim, precision.getOrNull()},         {actions::SubPause, pause.getOrNull()},
      {actions::SubUpgrades, upgrades.getOrNull()},
  };
  for (int i = 0; i < kClickCount; ++i) {
    const Click& c = clicks[i];
    const bool down = Actions::held(c.action);
    clickOn(down && !clickHeld_[i], c.control);
    clickHeld_[i] = down;
  }
}

}  // namespace shift::game

#include "game/player/DrivingKeys.h"

#include <algorithm>

#include "game/player/BikeController.h"
#include "game/player/Steering_Script.h"
#include "game/player/carcontrller.h"
#include "game/state/GameActions.h"
#include "platform/input/Actions.h"

namespace shift::game {

using platform::Actions;

DrivingKeys::Held DrivingKeys::read() {
  Held h;
  // A d-pad or a key steers fully; a stick by how far it is pushed.
  h.steer = std::clamp(Actions::value(actions::SteerRight) - Actions::value(actions::SteerLeft), -1.0f, 1.0f);
  h.race = Actions::held(actions::Race);
  h.reverse = Actions::held(actions::Reverse);
  h.brake = Actions::held(actions::Brake);
  h.gear = Actions::held(actions::Gear);
  h.transform = Actions::held(actions::Transform);
  return h;
}

void DrivingKeys::drive(carcontrller& controls) {
  const Held h = read();
  controls.str->SteerBy(h.steer);
  if (h.steer != 0) {
    carcontrller::steerval = h.steer;
    carcontrller::steerval1 = h.steer;
  } else {
    if (last_.steer != 0) controls.btnup();
    // The wheel springing back from the keys' turn only shows it: the car steers straight again
    // the moment the key is let go, as it always has.
    if (controls.str->keyTurned()) carcontrller::steerval = 0;
  }
  if (h.race && !last_.race) controls.Racebuttndown();
  if (h.reverse && !last_.reverse) carcontrller::racevalue = 1;
  // Letting go of one pedal key while the other is still held hands the pedal to that one.
  if ((!h.race && last_.race) || (!h.reverse && last_.reverse)) {
    if (h.race)
      controls.Racebuttndown();
    else if (h.reverse)
      carcontrller::racevalue = 1;
    else
      controls.RacebuttnUp();
  }
  if (h.brake && !last_.brake) controls.brakebuttndown();
  if (!h.brake && last_.brake) controls.brakebuttnUp();
  if (h.gear && !last_.gear) controls.Gear();
  last_ = h;
}

void DrivingKeys::ride(BikeController& controls) {
  const Held h = read();
  controls.sc->SteerBy(h.steer);
  if (h.steer != 0)
    BikeController::steerval1 = h.steer;
  else if (controls.sc->keyTurned())
    BikeController::steerval1 = 0;
  if (h.race && !last_.race) controls.racebtndown();
  if (h.reverse && !last_.reverse) controls.reversebtndown();
  if ((!h.race && last_.race) || (!h.reverse && last_.reverse)) {
    if (h.race)
      controls.racebtndown();
    else if (h.reverse)
      controls.reversebtndown();
    else
      controls.racebtnup();
  }
  last_ = h;
}

bool DrivingKeys::transformPressed() {
  const bool held = read().transform;
  const bool pressed = held && !last_.transform;
  last_.transform = held;
  return pressed;
}

}  // namespace shift::game

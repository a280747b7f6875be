#include "game/player/DrivingKeys.h"

#include <algorithm>

#include "game/player/BikeController.h"
#include "game/player/carcontrller.h"
#include "platform/input/Input.h"

namespace shift::game {

using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Input;
using platform::KeyCode;

namespace {
// A trigger counts as a pedal held past half way, so resting a finger on it does nothing.
constexpr float kTriggerPressed = 0.5f;

bool key(KeyCode a, KeyCode b) { return Input::getKey(a) || Input::getKey(b); }
}  // namespace

DrivingKeys::Held DrivingKeys::read() {
  Held h;
  float steer = 0;
  if (key(KeyCode::RightArrow, KeyCode::D) || Input::gamepadButton(GamepadButton::DPadRight)) steer += 1;
  if (key(KeyCode::LeftArrow, KeyCode::A) || Input::gamepadButton(GamepadButton::DPadLeft)) steer -= 1;
  if (steer == 0) steer = Input::gamepadAxis(GamepadAxis::LeftX);
  h.steer = std::clamp(steer, -1.0f, 1.0f);
  h.race = key(KeyCode::UpArrow, KeyCode::W) || Input::gamepadAxis(GamepadAxis::RightTrigger) > kTriggerPressed;
  h.reverse = key(KeyCode::DownArrow, KeyCode::S) || Input::gamepadAxis(GamepadAxis::LeftTrigger) > kTriggerPressed;
  h.brake = Input::getKey(KeyCode::Space) || Input::gamepadButton(GamepadButton::East);
  h.gear = Input::getKey(KeyCode::G) || Input::gamepadButton(GamepadButton::North);
  h.transform = Input::getKey(KeyCode::T) || Input::gamepadButton(GamepadButton::RightShoulder);
  return h;
}

void DrivingKeys::drive(carcontrller& controls) {
  const Held h = read();
  if (h.steer != 0) {
    carcontrller::steerval = h.steer;
    carcontrller::steerval1 = h.steer;
  } else if (last_.steer != 0) {
    controls.btnup();  // the wheel republishes steerval itself every frame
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
  if (h.steer != 0) BikeController::steerval1 = h.steer;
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

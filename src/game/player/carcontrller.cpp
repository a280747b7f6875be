/*
 * Turns button presses and the steering wheel into static input values shared by all instances.
 * The handlers write the pedal, button and gear values as they are called, while Update copies the
 * wheel's fraction and then lets keys_ act on the same object.
 */
#include "game/player/carcontrller.h"

#include "game/player/Steering_Script.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Image.h"

namespace shift::game {

SHIFT_REGISTER(carcontrller) {
  r.staticField<&carcontrller::racevalue>("racevalue");
  r.staticField<&carcontrller::brakevalue>("brakevalue");
  r.staticField<&carcontrller::gear>("gear");
  r.staticField<&carcontrller::steerval>("steerval");
  r.staticField<&carcontrller::steerval1>("steerval1");
  r.field<&carcontrller::str>("str");
  r.field<&carcontrller::gearimg>("gearimg");
  r.field<&carcontrller::gearsp>("gearsp");
  r.method<&carcontrller::btndown>("btndown");
  r.method<&carcontrller::btnup>("btnup");
  r.method<&carcontrller::Racebuttndown>("Racebuttndown");
  r.method<&carcontrller::RacebuttnUp>("RacebuttnUp");
  r.method<&carcontrller::brakebuttndown>("brakebuttndown");
  r.method<&carcontrller::brakebuttnUp>("brakebuttnUp");
  r.method<&carcontrller::Gear>("Gear");
}

void carcontrller::Update() {
  steerval = str->GetClampedValue();
  // Runs after the wheel is published, so a steerval written here would replace the wheel's value
  // for this frame.
  keys_.drive(*this);
}

void carcontrller::btndown(int i) {
  if (i == 1)
    steerval1 = 1;
  else if (i == 0)
    steerval1 = -1;
}

// Either button's release clears the value, even if the other is still down.
void carcontrller::btnup() { steerval1 = 0; }

void carcontrller::Racebuttndown() { racevalue = gear ? 1 : -1; }

void carcontrller::RacebuttnUp() { racevalue = 0; }

void carcontrller::brakebuttndown() { brakevalue = 1; }

void carcontrller::brakebuttnUp() { brakevalue = 0; }

void carcontrller::Gear() {
  if (gear) {
    // The sprite lookup comes before the toggle, so a missing entry leaves gear unchanged.
    gearimg->setSprite(gearsp.at(0));
    gear = false;
  } else {
    gearimg->setSprite(gearsp.at(1));
    gear = true;
  }
}

}  // namespace shift::game

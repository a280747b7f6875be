#include "game/player/carcontrller.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(carcontrller) {
  r.staticField<&carcontrller::racevalue>("racevalue");
  r.staticField<&carcontrller::brakevalue>("brakevalue");
  r.staticField<&carcontrller::gear>("gear");
  r.staticField<&carcontrller::steerval>("steerval");
  r.staticField<&carcontrller::steerval1>("steerval1");
}

}  // namespace shift::game

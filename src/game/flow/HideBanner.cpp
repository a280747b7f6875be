/*
 * Asks the shared advertising service to hide its banner once, at Start.
 */
#include "game/flow/HideBanner.h"

#include "platform/reflect/Reflect.h"
#include "platform/services/Advertising.h"

namespace shift::game {

SHIFT_REGISTER(HideBanner) {}

void HideBanner::Start() { platform::AdvertisingService::instance().hideBanner(); }

}  // namespace shift::game

/*
 * Copies the shared gear static onto this object's Image, at start and again every late update, so
 * no caller has to announce a change.
 */
#include "game/player/GearPicture.h"

#include "game/player/carcontrller.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Image.h"

namespace shift::game {

SHIFT_REGISTER(GearPicture) { r.field<&GearPicture::sprites>("sprites"); }

void GearPicture::Start() { show(); }

void GearPicture::LateUpdate() { show(); }

void GearPicture::show() {
  object().require<platform::Image>().setSprite(sprites.at(carcontrller::gear ? 1 : 0));
}

}  // namespace shift::game

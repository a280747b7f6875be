/*
 * Exposes the object list to the scene data and deactivates its entry at index 2 in Start.
 */
#include "game/flow/levelhandler.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(levelhandler) { r.field<&levelhandler::ene>("ene"); }

void levelhandler::Start() { ene.at(2)->setActive(false); }

}  // namespace shift::game

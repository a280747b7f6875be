/*
 * Marks the component's own object to survive scene loads, from Start onwards.
 */
#include "game/flow/DontDestroy.h"

#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::game {

SHIFT_REGISTER(DontDestroy) {}

void DontDestroy::Start() { object().scene().dontDestroyOnLoad(object()); }

}  // namespace shift::game

/*
 * Notes the game time when enabled and destroys its own object in the first Update where more than
 * lifeTime has passed, unless the object is already marked destroyed.
 */
#include "game/flow/DestroyByTime.h"

#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace shift::game {

using platform::Access;
using platform::Time;

SHIFT_REGISTER(DestroyByTime) {
  r.field<&DestroyByTime::lifeTime>("lifeTime");
  r.field<&DestroyByTime::startTime>("startTime", Access::ReadOnly);
}

void DestroyByTime::OnEnable() { startTime = Time::time(); }

void DestroyByTime::Update() {
  if (Time::time() - startTime > lifeTime && !object().isDestroyed()) object().scene().destroy(object());
}

}  // namespace shift::game

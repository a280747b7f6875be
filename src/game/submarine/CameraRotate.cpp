/*
 * Turns the camera to its target before sliding it, because the sideways direction is read from
 * the freshly turned transform.
 */
#include "game/submarine/CameraRotate.h"

#include "platform/reflect/Reflect.h"
#include "platform/scene/Time.h"

namespace shift::game {

SHIFT_REGISTER(CameraRotate) { r.field<&CameraRotate::target>("target"); }

void CameraRotate::Update() {
  platform::Transform& c = transform();
  c.lookAt(target->transform().position(), platform::Vec3(0, 1, 0));
  c.translate(c.right() * platform::Time::deltaTime(), false);
}

}  // namespace shift::game

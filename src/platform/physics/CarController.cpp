/*
 * Registers CarController without reflected fields and runs the stored input stage, if set, inside
 * Scene::guarded.
 */
#include "platform/physics/CarController.h"

#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

SHIFT_REGISTER(CarController) {}

void CarController::gatherInput(float) {
  if (stage_) Scene::guarded(*this, "InputStage", [this] { stage_(*this); });
}

}  // namespace shift::platform

/*
 * Keeps one flag, isPrecisionMode, and derives both the camera's field of view and the sight's
 * visibility from it on each switch.
 */
#include "game/submarine/PrecisionController.h"

#include "platform/reflect/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(PrecisionController) {
  r.field<&PrecisionController::playerCamera>("playerCamera");
  r.field<&PrecisionController::rearSightImage>("rearSightImage");
  r.field<&PrecisionController::isPrecisionMode>("isPrecisionMode", Access::ReadOnly);
  r.method<&PrecisionController::SwitchAimMode>("SwitchAimMode");
}

// Hides the sight to match the cleared flag; the camera keeps its own field of view until the
// first switch.
void PrecisionController::Start() {
  isPrecisionMode = false;
  rearSightImage->setEnabled(false);
}

void PrecisionController::SwitchAimMode() {
  isPrecisionMode = !isPrecisionMode;
  playerCamera->fieldOfView = isPrecisionMode ? kPrecisionFieldOfView : kNormalFieldOfView;
  rearSightImage->setEnabled(isPrecisionMode);
}

}  // namespace shift::game

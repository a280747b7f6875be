/*
 * Applies one fixed turn per Update with no frame time in it, so 60 frames a second give 60
 * degrees a second.
 */
#include "game/flow/rotatePlayerScripr.h"

#include "platform/core/Math.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Transform.h"

namespace shift::game {

SHIFT_REGISTER(rotatePlayerScripr) {}

namespace {
constexpr float kDegreesPerFrame = 1;
}  // namespace

void rotatePlayerScripr::Update() { transform().rotate(platform::Vec3(0, 0, kDegreesPerFrame)); }

}  // namespace shift::game

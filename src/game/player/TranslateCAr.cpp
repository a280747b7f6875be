/*
 * Moves its object a fixed step along its local z axis on every Update call.
 */
#include "game/player/TranslateCAr.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(TranslateCAr) {}

namespace {
constexpr float kStepPerFrame = 0.1f;
}  // namespace

void TranslateCAr::Update() { transform().translate(platform::Vec3(0, 0, kStepPerFrame), true); }

}  // namespace shift::game

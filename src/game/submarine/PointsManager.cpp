/*
 * Reads the saved points total once and writes it into the text on the same object; the label does
 * not follow later changes.
 */
#include "game/submarine/PointsManager.h"

#include <fmt/format.h>

#include "game/state/SavedKeys.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"

namespace shift::game {

SHIFT_REGISTER(PointsManager) {}

void PointsManager::Start() {
  const int points = platform::Engine::current().store().getInt(keys::Points);
  object().require<platform::Text>().setText(fmt::format("Points : {}", points));
}

}  // namespace shift::game

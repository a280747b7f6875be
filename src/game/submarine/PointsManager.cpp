#include "game/submarine/PointsManager.h"

#include <fmt/format.h>

#include "game/state/SavedKeys.h"
#include "platform/core/Errors.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"

namespace shift::game {

SHIFT_REGISTER(PointsManager) {}

void PointsManager::Start() {
  platform::Text* label = getComponent<platform::Text>();
  if (!label) throw platform::MissingReference(object().path() + " has no Text");
  label->setText(fmt::format("Points : {}", platform::Engine::current().store().getInt(keys::Points)));
}

}  // namespace shift::game

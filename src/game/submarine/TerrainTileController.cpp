#include "game/submarine/TerrainTileController.h"

#include "platform/reflect/Reflect.h"

namespace shift::game {

SHIFT_REGISTER(TerrainTileController) { r.staticField<&TerrainTileController::TERRAIN_SIZE>("TERRAIN_SIZE"); }

}  // namespace shift::game

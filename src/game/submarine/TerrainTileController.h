#pragma once
// TerrainTileController: the sea floor's tile size, shared by every tile.
#include "platform/scene/Object.h"

namespace shift::game {

class TerrainTileController : public platform::Behaviour {
  SHIFT_CLASS(TerrainTileController, platform::Behaviour)

 public:
  // Edge length of one sea-floor tile in scene units.
  static constexpr int TERRAIN_SIZE = 500;
};

}  // namespace shift::game

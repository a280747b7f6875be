#pragma once
// TerrainTileController: the endless sea floor. Nine copies of one 500 x 500 tile lie as a 3 x 3
// block of sectors centred on the submarine's sector. When the submarine crosses into another
// sector, the tiles that fell out of the new block are moved into the sectors that became
// uncovered: a straight step moves 3, a diagonal 5, a jump of three or more sectors all 9. Tiles
// are copied only when the block is first laid (or when too few exist) and never destroyed.
//
// Sector (x, y) covers world x 500x..500(x+1) and z 500y..500(y+1); its tile stands at
// (500x, 0, 500y), so the template's origin is its corner with the smallest x and z. The sector of
// a coordinate truncates it and divides toward zero, then steps one down below 0, which puts exact
// negative multiples of 500 one sector lower (-500 is in sector -2).
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::game {

class TerrainTileController : public platform::Behaviour {
  SHIFT_CLASS(TerrainTileController, platform::Behaviour)

 public:
  // Edge length of one sea-floor tile in scene units.
  static constexpr int TERRAIN_SIZE = 500;
  // A tile filed under the sector where it stands.
  struct Tile {
    platform::Vec2 sector;
    platform::Ref<platform::SceneObject> tile;
  };
  // One sector of the current block and whether a tile stands there.
  struct Slot {
    platform::Vec2 sector;
    bool filled = false;
  };

  platform::TemplateRef terrainPrefab;                 // the tile
  platform::Ref<platform::SceneObject> submarineTransform;  // whose position picks the sector
  platform::Vec2 currentSector{0};                     // the sector at the last refresh
  std::vector<Tile> terrains;                          // every tile, in the order they were made
  std::vector<Slot> terrainSlots;                      // the nine block sectors in block order

  void Start() override;
  void Update() override;

  // The sector of the submarine's position now.
  platform::Vec2 CalculateCurrentSector() const;
  // The sector of a world position (its x and z); throws GameError for a non-finite position.
  static platform::Vec2 SectorOf(const platform::Vec3& position);
  // Where the tile of a sector stands: (500x, 0, 500y).
  static platform::Vec3 CalculatePositionForSector(platform::Vec2 _sector);
  // A copy of terrainPrefab at _position, no rotation, no parent.
  platform::SceneObject& CreateTerrain(const platform::Vec3& _position);
  // Brings the tiles into the 3 x 3 block around currentSector.
  void RefreshTiles();

 private:
  std::vector<platform::Vec2> keys_;  // the snapshot of the tile table's sectors, kept for reuse
};

}  // namespace shift::game

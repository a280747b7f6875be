/*
 * Keeps a three by three block of terrain tiles around the submarine. Update works out the
 * submarine's sector and calls RefreshTiles only when it has changed. RefreshTiles lists the nine
 * wanted sectors in terrainSlots, moves tiles that fell outside the block into empty slots and
 * creates copies only for what is still empty, so the first call from Start creates nine and later
 * ones reuse them.
 */
#include "game/submarine/TerrainTileController.h"

#include <cmath>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"

namespace shift::game {

using platform::Access;
using platform::Vec2;
using platform::Vec3;

namespace {

float sectorOfCoordinate(float coordinate) {
  if (!std::isfinite(coordinate)) throw platform::GameError("the submarine's position is not finite");
  // Whole numbers as wide as a float can count, so far-off positions neither wrap nor overflow.
  const auto c = static_cast<long long>(coordinate);
  long long q = c / TerrainTileController::TERRAIN_SIZE;
  // Integer division cuts toward zero, which would put both sides of the origin in sector 0. With
  // a tile size of 100, 30 gives 0 and -30 gives 0 - 1 = -1.
  if (coordinate < 0) q -= 1;
  return static_cast<float>(q);
}

}  // namespace

SHIFT_REGISTER(TerrainTileController) {
  r.staticField<&TerrainTileController::TERRAIN_SIZE>("TERRAIN_SIZE");
  r.field<&TerrainTileController::terrainPrefab>("terrainPrefab");
  r.field<&TerrainTileController::submarineTransform>("submarineTransform");
  r.field<&TerrainTileController::currentSector>("currentSector", Access::ReadOnly);
  r.method<&TerrainTileController::RefreshTiles>("RefreshTiles");
}

void TerrainTileController::Start() {
  // The sector has to be known before RefreshTiles, which builds the block around it.
  currentSector = CalculateCurrentSector();
  terrains.clear();
  terrains.reserve(9);
  terrainSlots.clear();
  terrainSlots.reserve(9);
  keys_.reserve(9);
  RefreshTiles();
}

void TerrainTileController::Update() {
  const Vec2 s = CalculateCurrentSector();
  if (s != currentSector) {
    currentSector = s;
    RefreshTiles();
  }
}

Vec2 TerrainTileController::CalculateCurrentSector() const { return SectorOf(submarineTransform->transform().position()); }

Vec2 TerrainTileController::SectorOf(const Vec3& position) {
  return {sectorOfCoordinate(position.x), sectorOfCoordinate(position.z)};
}

Vec3 TerrainTileController::CalculatePositionForSector(Vec2 _sector) {
  return {_sector.x * TERRAIN_SIZE, 0, _sector.y * TERRAIN_SIZE};
}

platform::SceneObject& TerrainTileController::CreateTerrain(const Vec3& _position) {
  return object().scene().instantiate(terrainPrefab, _position, platform::Quat(1, 0, 0, 0));
}

void TerrainTileController::RefreshTiles() {
  auto filed = [this](Vec2 sector) -> Tile* {
    for (Tile& t : terrains)
      if (t.sector == sector) return &t;
    return nullptr;
  };
  terrainSlots.clear();
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      const Vec2 sector = currentSector + Vec2(dx, dy);
      terrainSlots.push_back({sector, filed(sector) != nullptr});
    }
  auto inBlock = [this](Vec2 sector) {
    for (const Slot& s : terrainSlots)
      if (s.sector == sector) return true;
    return false;
  };

  // The sectors are copied first because the loop below rewrites the tiles' own sectors. One step
  // sideways leaves three tiles outside and three slots empty; a diagonal step makes it five of
  // each.
  keys_.clear();
  for (const Tile& t : terrains) keys_.push_back(t.sector);
  for (const Vec2& k : keys_) {
    if (inBlock(k)) continue;
    Slot* free = nullptr;
    for (Slot& s : terrainSlots)
      if (!s.filled) free = &s;
    if (!free) {
      platform::Log::write("WARNING: empty sector not found");
      continue;
    }
    Tile* tile = filed(k);
    tile->tile->transform().setPosition(CalculatePositionForSector(free->sector));
    free->filled = true;
    tile->sector = free->sector;
  }

  // Fills the slots that no tile was moved into. The list grows only here, after the loop above
  // has finished with its pointers into terrains.
  for (Slot& s : terrainSlots) {
    if (s.filled) continue;
    platform::SceneObject& copy = CreateTerrain(CalculatePositionForSector(s.sector));
    terrains.push_back({s.sector, &copy});
    s.filled = true;
  }
}

}  // namespace shift::game

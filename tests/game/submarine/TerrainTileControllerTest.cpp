// The endless sea floor: the sector of a position (with the one-lower rounding at negative
// multiples of 500), the first 3 x 3 block, and the tiles moved, never created or destroyed, when
// the submarine crosses sectors straight, diagonally or in a far jump.
#include "game/submarine/TerrainTileController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::TerrainTileController;

// Checks the two static conversions alone, without a scene or a tile, so a wrong sector shows up
// here before it confuses the tests that move tiles.
TEST(TerrainTileController, SectorsRoundDownExceptAtNegativeMultiplesOf500) {
  struct Case {
    float coordinate;
    float sector;
  };
  // For negative values the results match cutting the quotient toward zero and then taking one
  // off: -0.5 / 500 cuts to 0 and gives -1, while -500 / 500 is exactly -1 and gives -2. A plain
  // floor would give -1 for -500.
  const Case cases[] = {{0, 0},     {499.9f, 0},  {500, 1},     {-0.5f, -1}, {-499.9f, -1},
                        {-500, -2}, {-500.5f, -2}, {-1000, -3}, {1e7f, 20000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coordinate);
    EXPECT_EQ(TerrainTileController::SectorOf({c.coordinate, 0, 0}).x, c.sector);
    // The second sector component comes from world z, so the same table has to hold for both axes.
    EXPECT_EQ(TerrainTileController::SectorOf({0, 0, c.coordinate}).y, c.sector);
    EXPECT_EQ(TerrainTileController::SectorOf({c.coordinate, 1234, c.coordinate}), Vec2(c.sector))
        << "height never changes the sector";
  }
  // The way back puts sector x on world x and sector y on world z: -2 * 500 = -1000 and 3 * 500 =
  // 1500, with the height at 0.
  EXPECT_EQ(TerrainTileController::CalculatePositionForSector({-2, 3}), Vec3(-1000, 0, 1500));
}

// Reduces a tile's recorded sector to an x and z pair, so it can be compared directly with where
// the tile object stands.
std::pair<float, float> CalculatedCorner(const TerrainTileController::Tile& entry) {
  const Vec3 p = TerrainTileController::CalculatePositionForSector(entry.sector);
  return {p.x, p.z};
}

class TerrainTileControllerTest : public EngineTest {
 protected:
  TerrainTileControllerTest() {
    SceneObject& tile = templates.createObject("Tile");
    tile.setTag("Tile");
    tileTemplate = std::make_unique<Template>("Tile", &tile);
  }
  // Places the submarine before the controller exists, because the first block is laid around
  // wherever it is on the first frame. That frame runs here, so the nine tiles are in place on
  // return.
  TerrainTileController& floorAt(const Vec3& start) {
    sub = &scene().createObject("Submarine");
    sub->transform().setPosition(start);
    TerrainTileController& t = scene().createObject("SeaFloor").addComponent<TerrainTileController>();
    t.terrainPrefab = TemplateRef(tileTemplate.get());
    t.submarineTransform = sub;
    frames(1);
    return t;
  }
  std::vector<SceneObject*> tiles() { return scene().findObjectsWithTag("Tile"); }
  // A set drops duplicates, so two tiles stacked on one corner leave fewer than nine entries and
  // fail the comparison with block().
  std::set<std::pair<float, float>> tileCorners() {
    std::set<std::pair<float, float>> out;
    for (SceneObject* o : tiles()) out.insert({o->transform().position().x, o->transform().position().z});
    return out;
  }
  // The nine expected corners around sector (cx, cy). For block(1, 0), x takes 0, 500 and 1000,
  // and z takes -500, 0 and 500.
  static std::set<std::pair<float, float>> block(float cx, float cy) {
    std::set<std::pair<float, float>> out;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) out.insert({(cx + dx) * 500, (cy + dy) * 500});
    return out;
  }
  Scene templates{"Templates", -1, false};
  std::unique_ptr<Template> tileTemplate;
  SceneObject* sub = nullptr;
};

TEST_F(TerrainTileControllerTest, TheFirstBlockLiesAroundTheStartingSector) {
  struct Case {
    Vec3 start;
    float cx, cy;
  };
  // The last start lies on a negative multiple of 500 and so counts as sector -2, which puts the
  // block's corners at x = -1500, -1000 and -500.
  const Case cases[] = {{{0, 0, 0}, 0, 0}, {{-0.5f, 40, 10}, -1, 0}, {{-500, 0, 0}, -2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start.x);
    TerrainTileController& t = floorAt(c.start);
    EXPECT_EQ(tiles().size(), 9u);
    EXPECT_EQ(tileCorners(), block(c.cx, c.cy));
    for (SceneObject* o : tiles()) {
      EXPECT_EQ(o->transform().position().y, 0);
      // Quat takes w first, so (1, 0, 0, 0) is no rotation and the tiles must lie unturned.
      EXPECT_NEAR(math::angle(o->transform().rotation(), Quat(1, 0, 0, 0)), 0, 1e-4f);
    }
    // Clears the whole floor and runs a frame, so the next case counts only its own nine tiles.
    for (SceneObject* o : tiles()) scene().destroy(*o);
    scene().destroy(t.object());
    scene().destroy(*sub);
    frames(1);
  }
}

TEST_F(TerrainTileControllerTest, CrossingSectorsMovesTheTilesThatFellOutAndCreatesNone) {
  struct Case {
    const char* what;
    Vec3 to;
    float cx, cy;
    int moved;
  };
  // Each case starts where the one before ended, so their order is part of the test. The moved
  // count is nine minus the overlap of the old and new blocks: one step east keeps two columns and
  // moves 3, a diagonal step keeps 2 x 2 and moves 5, and a far jump keeps none and moves 9.
  const Case cases[] = {
      {"east", {600, 0, 100}, 1, 0, 3},
      {"back west", {100, 0, 100}, 0, 0, 3},
      {"diagonal", {600, 0, 600}, 1, 1, 5},
      {"far jump", {2600, 0, 2600}, 5, 5, 9},
      {"far jump back across zero", {-0.5f, 0, -0.5f}, -1, -1, 9},
      {"within the sector", {-100, 0, -400}, -1, -1, 0},
  };
  // Starts in sector (0, 0), away from its edges, so the first case is a clean step of one sector
  // east.
  TerrainTileController& t = floorAt({100, 0, 100});
  // Kept from before the first move. Comparing the pointers later shows that the same objects are
  // reused, which a count of nine alone would not.
  const std::vector<SceneObject*> original = tiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Vec3> before;
    for (SceneObject* o : original) before.push_back(o->transform().position());
    sub->transform().setPosition(c.to);
    frames(1);
    int moved = 0;
    for (size_t i = 0; i < original.size(); ++i)
      if (original[i]->transform().position() != before[i]) ++moved;
    EXPECT_EQ(moved, c.moved);
    EXPECT_EQ(tiles(), original) << "the same nine tiles, none created or destroyed";
    EXPECT_EQ(tileCorners(), block(c.cx, c.cy)) << "no gap";
    EXPECT_EQ(t.currentSector, Vec2(c.cx, c.cy));
    for (const auto& entry : t.terrains)
      EXPECT_EQ(CalculatedCorner(entry), std::make_pair(entry.tile->transform().position().x,
                                                        entry.tile->transform().position().z))
          << "each tile is filed under the sector where it stands";
  }
  // Checked once after the loop, so it covers all the moves, the far jumps included.
  EXPECT_FALSE(Log::contains("WARNING: empty sector not found"));
}

}  // namespace
}  // namespace shift::testing

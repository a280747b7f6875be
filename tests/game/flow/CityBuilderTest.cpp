/*
 * Builds a city in an empty test scene and checks what the levels rely on: landmark positions,
 * tags and colliders, ground that must stay clear, a layout that follows from the seed, and
 * copying a built city. Each test goes through the fixture's build() and then reads the result
 * back from the scene. Solids are found by their City tag, and their colliders are reduced to
 * ground rectangles so that standing in a street becomes a plain overlap test.
 */
#include "game/flow/CityBuilder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/PrimitiveColliders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::CityBuilder;
namespace city = game::city;

// A rectangle on the ground: x from x0 to x1, z from z0 to z1.
struct Area {
  // Needs x0 < x1 and z0 < z1. The comparisons in overlaps are strict, so a wall flush with a
  // street passes: x ranges 0 to 2 and 2 to 4 do not overlap, because 2 < 2 is false.
  float x0, x1, z0, z1;
  bool overlaps(const Area& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

class CityBuilderTest : public EngineTest {
 protected:
  // The object stays inactive until the seed is set, so the builder wakes with the seed already in
  // place. Callers inspect the city without running a frame, so activation has to finish the whole
  // build.
  CityBuilder& build(int seed = 7) {
    SceneObject& o = scene().createObject("City");
    o.setActive(false);
    auto& c = o.addComponent<CityBuilder>();
    c.seed = seed;
    o.setActive(true);
    return c;
  }
  // Searches the whole scene, not one city, so two cities standing at once are counted together.
  std::vector<SceneObject*> solids() {
    std::vector<SceneObject*> out;
    for (SceneObject* o : engine.activeScene().allObjects())
      if (o->compareTag("City")) out.push_back(o);
    return out;
  }
  // The ground rectangle a solid's box (or the round plinth's capsule) covers (the city's solids
  // turn only by half turns).
  static Area footprint(const SceneObject& o) {
    // The square around the circle is a little larger than the plinth, which makes the overlap
    // test stricter at the corners.
    if (const CapsuleCollider* ball = o.getComponent<CapsuleCollider>()) {
      const Vec3 c = o.transform().transformPoint(ball->center);
      return {c.x - ball->radius, c.x + ball->radius, c.z - ball->radius, c.z + ball->radius};
    }
    const BoxCollider& box = *o.getComponent<BoxCollider>();
    const Vec3 c = o.transform().transformPoint(box.center);
    // A box of size 1 scaled by 10 reaches 5 either side of its centre. A half turn leaves these
    // extents as they are; a quarter turn would need x and z swapped.
    const Vec3 half = box.size * o.transform().lossyScale() * 0.5f;
    return {c.x - half.x, c.x + half.x, c.z - half.z, c.z + half.z};
  }
  // Where the buildings stand and how big they are, in building order.
  static std::vector<Vec4> buildingLayout(const SceneObject& city) {
    std::vector<Vec4> out;
    for (const MeshRenderer* r : city.getComponentsInChildren<MeshRenderer>(true)) {
      if (r->object().name() != "Building") continue;
      const Vec3 p = r->transform().position();
      // Five values go into four floats by packing width and depth together: 12 by 8 becomes
      // 12008. The result serves only for comparing layouts, never as a size.
      out.push_back({p.x, p.z, r->meshScale.x * 1000 + r->meshScale.z, r->meshScale.y});
    }
    return out;
  }
};

TEST_F(CityBuilderTest, PutsEveryLandmarkWhereTheLevelsExpectIt) {
  build();
  struct Case {
    const char* path;
    Vec3 at;  // x and z checked
  };
  const Case cases[] = {
      {"City/District/Square/Monument", CityBuilder::kSquareCentre},
      {"City/District/Hospital/Main", CityBuilder::kHospitalCentre},
      {"City/District/Hospital/BayH", CityBuilder::kHospitalBay},
      {"City/District/Parking/Lot", CityBuilder::kParkingCentre},
      {"City/District/Highway/GatePostNorth", {CityBuilder::kCityGateX, 0, -120 + 9.5f}},
  };
  for (const Case& c : cases) {
    SceneObject* o = scene().findPath(c.path);
    ASSERT_NE(o, nullptr) << c.path;
    EXPECT_NEAR(o->transform().position().x, c.at.x, 1e-3f) << c.path;
    EXPECT_NEAR(o->transform().position().z, c.at.z, 1e-3f) << c.path;
  }
  // The parking area's middle bay of its southern row is the pickup bay.
  SceneObject* pickup = scene().findPath("City/District/Parking/PickupLeft");
  ASSERT_NE(pickup, nullptr);
  EXPECT_NEAR(pickup->transform().position().x, CityBuilder::kParkingPickupBay.x - 1.75f, 1e-3f);
  EXPECT_NEAR(pickup->transform().position().z, CityBuilder::kParkingPickupBay.z, 1e-3f);
}

TEST_F(CityBuilderTest, EverySolidIsTaggedCityAndCollidesButTheGroundIsNot) {
  CityBuilder& city = build();
  const auto found = solids();
  // The lower bound keeps the loop below from passing on an empty or nearly empty city.
  EXPECT_GT(found.size(), 150u);
  // buildingCount covers every tagged solid, the plinth included, not just the objects named
  // Building.
  EXPECT_EQ(static_cast<int>(found.size()), city.buildingCount);
  for (SceneObject* o : found) {
    // Boxes, but the monument's plinth is round so that cars glance off it.
    const bool plinth = o->path() == "City/District/Square/Plinth";
    const Collider* shape = plinth ? static_cast<const Collider*>(o->getComponent<CapsuleCollider>())
                                   : o->getComponent<BoxCollider>();
    ASSERT_NE(shape, nullptr) << o->path();
    EXPECT_TRUE(shape->inWorld()) << o->path();
    EXPECT_FALSE(shape->isTrigger) << o->path();
  }
  SceneObject* ground = scene().findPath("City/District/Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_FALSE(ground->compareTag("City"));
  EXPECT_TRUE(ground->getComponent<BoxCollider>()->inWorld());
  // Half a unit up in local space is the top face of a unit box; it has to lie at world height 0.
  EXPECT_NEAR(ground->transform().transformPoint(Vec3{0, 0.5f, 0}).y, 0, 1e-4f);
}

TEST_F(CityBuilderTest, LeavesStreetsSquareBaysAndTheRoadOutOfTownClear) {
  build();
  std::vector<std::pair<std::string, Area>> clear;
  const float half = CityBuilder::kStreetWidth / 2, edge = CityBuilder::kRingRoad + half;
  // Eight lines, each used once along x and once along z, give sixteen strips that run to the
  // outer edge of the ring road.
  for (int k = -4; k <= 3; ++k) {
    const float line = CityBuilder::streetLine(k);
    clear.push_back({"street x " + std::to_string(line), {line - half, line + half, -edge, edge}});
    clear.push_back({"street z " + std::to_string(line), {-edge, edge, line - half, line + half}});
  }
  const float sq = CityBuilder::kSquareHalfSize;
  // Four overlapping strips form a ring around the square and leave out the middle 12 by 12, where
  // the monument stands.
  clear.push_back({"square north", {-sq, sq, 6, sq}});
  clear.push_back({"square south", {-sq, sq, -sq, -6}});
  clear.push_back({"square west", {-sq, -6, -sq, sq}});
  clear.push_back({"square east", {6, sq, -sq, sq}});
  const Vec3 bay = CityBuilder::kHospitalBay, pickup = CityBuilder::kParkingPickupBay;
  clear.push_back({"hospital bay and drive", {bay.x - 3, bay.x + 3, bay.z - 20, bay.z + 6}});
  clear.push_back({"pickup bay", {pickup.x - 1.75f, pickup.x + 1.75f, pickup.z - 3, pickup.z + 3}});
  const float hw = CityBuilder::kHighwayWidth / 2;
  clear.push_back({"road out of town", {CityBuilder::kHighwayStart.x, CityBuilder::kHighwayStart.x + 400,
                                        CityBuilder::kHighwayStart.z - hw, CityBuilder::kHighwayStart.z + hw}});
  // What the scenes place from the same data file: the levels' start points and the depots.
  for (size_t n = 0; n < std::size(city::kStarts); ++n) {
    const Vec3 at = city::kStarts[n].at;
    clear.push_back({"start of level " + std::to_string(n + 1), {at.x - 2, at.x + 2, at.z - 2, at.z + 2}});
  }
  const std::pair<const char*, Vec3> depots[] = {{"arms depot", city::kArmsDepot},
                                                  {"charging bay", city::kChargingBay}};
  for (const auto& [name, at] : depots) clear.push_back({name, {at.x - 3, at.x + 3, at.z - 3, at.z + 3}});
  for (SceneObject* o : solids()) {
    const Area a = footprint(*o);
    for (const auto& [name, area] : clear) EXPECT_FALSE(a.overlaps(area)) << o->path() << " stands on the " << name;
  }
}

TEST_F(CityBuilderTest, TheSeedAloneDecidesTheLayout) {
  struct Case {
    int seedA, seedB;
    bool same;
  };
  for (Case c : {Case{7, 7, true}, Case{7, 8, false}}) {
    // Both cities stand in the scene together, so each layout is read from its own object's
    // children.
    const auto a = buildingLayout(build(c.seedA).object());
    const auto b = buildingLayout(build(c.seedB).object());
    EXPECT_EQ(a == b, c.same) << c.seedA << " vs " << c.seedB;
    // Both objects are named City. The frame after the first destroy lets it take effect, so that
    // the second find returns the other one.
    scene().destroy(*scene().find("City"));
    frames(1);
    scene().destroy(*scene().find("City"));
    frames(1);
  }
}

TEST_F(CityBuilderTest, ACopyOfABuiltCityKeepsItsOneDistrict) {
  CityBuilder& city = build();
  frames(1);
  SceneObject& copy = scene().instantiate(city.object());
  frames(1);
  // The copy already carries the district, so its own builder must not add a second when it wakes.
  EXPECT_EQ(copy.transform().childCount(), 1);
  EXPECT_EQ(static_cast<int>(solids().size()), 2 * city.buildingCount);
}

}  // namespace
}  // namespace shift::testing

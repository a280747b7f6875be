#include "game/flow/CityBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/state/Tags.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Models.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace shift::game {

using platform::Access;
using platform::Color;
using platform::SceneObject;
using platform::Vec3;

SHIFT_REGISTER(CityBuilder) {
  r.field<&CityBuilder::seed>("seed");
  r.field<&CityBuilder::minHeight>("minHeight");
  r.field<&CityBuilder::maxHeight>("maxHeight");
  r.field<&CityBuilder::highwayLength>("highwayLength");
  r.field<&CityBuilder::details>("details");
  r.field<&CityBuilder::facadeColors>("facadeColors");
  r.field<&CityBuilder::buildingCount>("buildingCount", Access::ReadOnly);
  r.field<&CityBuilder::pieceCount>("pieceCount", Access::ReadOnly);
}

namespace {

constexpr const char* kDistrict = "District";
constexpr float kPavement = 3;     // rim of every block
constexpr float kLot = 28;         // a block holds 2 x 2 lots of this size
constexpr float kLotOffset = 16;   // lot centres from the block centre
constexpr float kRoadY = 0.02f;    // road surface, just above the ground collider's top
constexpr float kPavementTop = 0.14f;
constexpr float kCornerLampSetBack = 12;  // a block's street lamps from its corners, along the kerb

Color hexColor(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

const Color kGrass = hexColor(0x5B7F45);
const Color kRoad = hexColor(0x34373D);
const Color kPavementColor = hexColor(0x9EA1A6);
const Color kMarking = hexColor(0xE8E4D6);
const Color kYellow = hexColor(0xF2C230);
const Color kPlaza = hexColor(0xC9B79A);
const Color kRoof = hexColor(0x4A4D55);
const Color kTrunk = hexColor(0x6B4A2E);
const Color kLeaves = hexColor(0x3E7A3A);
const Color kLampPost = hexColor(0x2C2F36);
const Color kWhite = hexColor(0xF1F3F5);
const Color kCross = hexColor(0xD8262E);

const Color kPalette[] = {hexColor(0xB8A58C), hexColor(0x8C96A8), hexColor(0xC98F6B), hexColor(0xD9CDB8),
                          hexColor(0x7D8C7A), hexColor(0xA66F5B), hexColor(0x6F7F99), hexColor(0xCFC3A6)};

std::string hex(const Color& c) {
  auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return fmt::format("#{:02X}{:02X}{:02X}", b(c.r), b(c.g), b(c.b));
}

uint32_t mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

}  // namespace

Vec3 CityBuilder::blockCentre(int i, int j) {
  return {kBlockPitch * static_cast<float>(i), 0, kBlockPitch * static_cast<float>(j)};
}

float CityBuilder::roll(int a, int b, int c) const {
  uint32_t h = mix(static_cast<uint32_t>(seed) * 0x9E3779B9u);
  h = mix(h ^ static_cast<uint32_t>(a + 1000));
  h = mix(h ^ (static_cast<uint32_t>(b + 1000) << 11));
  h = mix(h ^ (static_cast<uint32_t>(c + 1000) << 22));
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

SceneObject& CityBuilder::piece(SceneObject& parent, const char* name, const Vec3& at, const Vec3& size,
                                const Color& color, const char* mesh) {
  SceneObject& o = object().scene().createObject(name, &parent);
  o.transform().setLocalPosition(at);
  auto& r = o.addComponent<platform::MeshRenderer>();
  r.mesh = mesh;
  r.meshScale = size;
  // Boxes sit on their base so a piece's position is where it stands.
  r.meshOffset = {0, size.y / 2, 0};
  if (std::string_view(mesh) == "sphere" || std::string_view(mesh) == "cylinder") r.meshOffset = {0, 0, 0};
  r.materialNames = {hex(color)};
  // Flat pieces throw no shadow worth its cost.
  r.castShadows = size.y > 0.5f;
  ++pieceCount;
  return o;
}

SceneObject& CityBuilder::solid(SceneObject& parent, const char* name, const Vec3& at, const Vec3& size,
                                const Color& color) {
  SceneObject& o = piece(parent, name, at, size, color);
  o.setTag(std::string(tags::City));
  auto& c = o.addComponent<platform::BoxCollider>();
  c.size = size;
  c.center = {0, size.y / 2, 0};
  ++buildingCount;
  return o;
}

void CityBuilder::building(SceneObject& parent, const Vec3& at, const Vec3& size, const Color& color) {
  SceneObject& b = solid(parent, "Building", at, size, color);
  piece(b, "Roof", {0, size.y, 0}, {size.x - 1.2f, 0.6f, size.z - 1.2f}, kRoof);
  // A ledge a third of the way up breaks the tall faces.
  if (size.y > 20) piece(b, "Ledge", {0, std::floor(size.y / 3), 0}, {size.x + 0.5f, 0.5f, size.z + 0.5f}, kRoof);
}

void CityBuilder::tree(SceneObject& parent, const Vec3& at, float scale) {
  // The cylinder mesh is 2 tall around its centre.
  SceneObject& t = piece(parent, "Tree", at, {0.5f * scale, 1.5f * scale, 0.5f * scale}, kTrunk, "cylinder");
  t.getComponent<platform::MeshRenderer>()->meshOffset = {0, 1.5f * scale, 0};
  piece(t, "Crown", {0, 3.4f * scale, 0}, Vec3(3.2f * scale), kLeaves, "sphere");
}

void CityBuilder::lamp(SceneObject& parent, const Vec3& at) {
  SceneObject& l = piece(parent, "Lamp", at, {0.25f, 6, 0.25f}, kLampPost);
  piece(l, "Head", {0, 6, 0}, {0.6f, 0.25f, 0.6f}, kYellow);
}

void CityBuilder::parkedCar(SceneObject& parent, const Vec3& at, float yaw, const Color& color) {
  SceneObject& car = object().scene().createObject("ParkedCar", &parent);
  car.transform().setLocalPosition(at);
  car.transform().setLocalRotation(platform::math::euler(0, yaw, 0));
  car.setTag(std::string(tags::City));
  auto& model = car.addComponent<platform::PrimitiveModel>();
  model.kind = platform::ModelKind::Car;
  model.bodyColor = color;
  model.trimColor = kRoof;
  auto& c = car.addComponent<platform::BoxCollider>();
  c.size = {1.8f, 1.4f, 4.0f};
  c.center = {0, 0.7f, 0};
  ++buildingCount;
}

void CityBuilder::Awake() {
  // A copy of a built city (or a second wake) keeps the parts it already has.
  if (transform().find(kDistrict)) return;
  buildingCount = 0;
  pieceCount = 0;
  SceneObject& root = object().scene().createObject(kDistrict, &object());
  // Built inactive and woken once at the end, so every part wakes with its fields set.
  root.setActive(false);
  ground(root);
  streets(root);
  for (int i = -kBlockReach; i <= kBlockReach; ++i)
    for (int j = -kBlockReach; j <= kBlockReach; ++j) {
      if (i == 0 && j == 0) continue;  // the square
      if (i == 2 && j == 1) continue;  // the hospital
      if (i == -2 && j == -1) continue;  // the parking area
      ordinaryBlock(root, i, j);
    }
  square(root);
  hospital(root);
  parking(root);
  highway(root);
  root.setActive(true);
}

void CityBuilder::ground(SceneObject& root) {
  SceneObject& g = object().scene().createObject("Ground", &root);
  g.transform().setLocalPosition({150, -0.5f, 0});
  auto& r = g.addComponent<platform::MeshRenderer>();
  r.mesh = "box";
  r.meshScale = {1300, 1, 1000};
  r.materialNames = {hex(kGrass)};
  r.castShadows = false;
  auto& c = g.addComponent<platform::BoxCollider>();
  c.size = {1300, 1, 1000};
  ++pieceCount;
}

void CityBuilder::streets(SceneObject& root) {
  SceneObject& s = object().scene().createObject("Streets", &root);
  const float half = kBlockSize / 2;
  for (int k = -kBlockReach - 1; k <= kBlockReach; ++k) {
    const float line = streetLine(k);
    for (int b = -kBlockReach; b <= kBlockReach; ++b) {
      const float mid = kBlockPitch * static_cast<float>(b);
      // One segment along x (a street of constant z) and one along z, between two crossings.
      SceneObject& ew = piece(s, "Road", {mid, 0, line}, {kBlockSize, kRoadY, kStreetWidth}, kRoad);
      SceneObject& ns = piece(s, "Road", {line, 0, mid}, {kStreetWidth, kRoadY, kBlockSize}, kRoad);
      if (!details) continue;
      for (int d = -1; d <= 1; ++d) {
        const float off = static_cast<float>(d) * (half * 0.66f);
        piece(ew, "Dash", {off, kRoadY, 0}, {9, 0.01f, 0.3f}, kMarking);
        piece(ns, "Dash", {0, kRoadY, off}, {0.3f, 0.01f, 9}, kMarking);
      }
    }
    for (int m = -kBlockReach - 1; m <= kBlockReach; ++m)
      piece(s, "Crossing", {streetLine(m), 0, line}, {kStreetWidth, kRoadY, kStreetWidth}, kRoad);
  }
}

void CityBuilder::ordinaryBlock(SceneObject& root, int i, int j) {
  const Vec3 c = blockCentre(i, j);
  SceneObject& block = object().scene().createObject(fmt::format("Block {} {}", i, j), &root);
  block.transform().setLocalPosition(c);
  piece(block, "Pavement", {0, 0, 0}, {kBlockSize, kPavementTop, kBlockSize}, kPavementColor);
  // Downtown is taller: heights fall off towards the ring road.
  const float centrality = 1.0f - 0.55f * std::min(1.0f, std::hypot(c.x, c.z) / kRingRoad);
  const int palette = facadeColors.count() > 0 ? facadeColors.count() : static_cast<int>(std::size(kPalette));
  auto colour = [&](float r) {
    const int n = std::min(palette - 1, static_cast<int>(r * static_cast<float>(palette)));
    return facadeColors.count() > 0 ? facadeColors.at(n) : kPalette[n];
  };
  int lot = 0;
  for (float lx : {-kLotOffset, kLotOffset})
    for (float lz : {-kLotOffset, kLotOffset}) {
      ++lot;
      const Vec3 at{lx, kPavementTop, lz};
      const float kind = roll(i, j, lot * 10);
      const float h = std::round(minHeight + (maxHeight - minHeight) * centrality * std::pow(roll(i, j, lot * 10 + 1), 1.4f));
      const Color col = colour(roll(i, j, lot * 10 + 2));
      if (kind < 0.1f && details) {
        // A pocket park.
        piece(block, "Lawn", at, {kLot, 0.05f, kLot}, kGrass);
        tree(block, at + Vec3{-6, 0, -6}, 1.1f);
        tree(block, at + Vec3{6, 0, 5}, 0.9f);
      } else if (kind < 0.4f) {
        // Two slimmer buildings side by side, along x or z.
        const bool alongX = roll(i, j, lot * 10 + 3) < 0.5f;
        const float h2 = std::max(minHeight, std::round(h * (0.6f + 0.5f * roll(i, j, lot * 10 + 4))));
        const Vec3 size = alongX ? Vec3{kLot, h, 12} : Vec3{12, h, kLot};
        const Vec3 size2 = alongX ? Vec3{kLot, h2, 12} : Vec3{12, h2, kLot};
        const Vec3 step = alongX ? Vec3{0, 0, 7.5f} : Vec3{7.5f, 0, 0};
        building(block, at - step, size, col);
        building(block, at + step, size2, colour(roll(i, j, lot * 10 + 5)));
      } else {
        building(block, at, {kLot, h, kLot}, col);
      }
    }
  if (details && (i + j) % 2 == 0) {
    // Along the east-west kerbs, well short of the corners: a vehicle turning at a crossing cuts
    // over the corner's pavement, and a post standing there stopped it dead.
    const float kerb = kBlockSize / 2 - 1;
    const float along = kerb - kCornerLampSetBack;
    for (float sx : {-along, along})
      for (float sz : {-kerb, kerb}) lamp(block, {sx, kPavementTop, sz});
  }
}

void CityBuilder::square(SceneObject& root) {
  SceneObject& sq = object().scene().createObject("Square", &root);
  sq.transform().setLocalPosition(kSquareCentre);
  piece(sq, "Plaza", {0, 0, 0}, {kBlockSize, kPavementTop, kBlockSize}, kPlaza);
  piece(sq, "Inlay", {0, kPavementTop, 0}, {40, 0.02f, 40}, kPavementColor);
  // The plinth is round, and so is what a car meets of it: a car driven into it glances off and
  // steers away instead of sticking flat against a face.
  SceneObject& plinth = piece(sq, "Plinth", {0, kPavementTop + 0.5f, 0}, {10, 0.5f, 10}, kPavementColor, "cylinder");
  plinth.setTag(std::string(tags::City));
  // A standing capsule whose straight part reaches well below the ground and above the tallest
  // vehicle: a round upright wall, which pushes a car sideways only, never up onto it.
  auto& round = plinth.addComponent<platform::CapsuleCollider>();
  round.radius = 5;
  round.height = 24;
  round.friction = 0.05f;
  ++buildingCount;
  solid(sq, "Monument", {0, kPavementTop + 1, 0}, {3, 16, 3}, kWhite);
  piece(sq, "Cap", {0, kPavementTop + 17, 0}, {3.6f, 1, 3.6f}, kYellow);
  for (float sx : {-24.0f, 24.0f})
    for (float sz : {-24.0f, 24.0f}) {
      piece(sq, "Bed", {sx, kPavementTop, sz}, {7, 0.3f, 7}, kGrass);
      tree(sq, {sx, kPavementTop + 0.3f, sz}, 1.3f);
    }
  if (details)
    for (float s : {-14.0f, 14.0f}) {
      lamp(sq, {s, kPavementTop, -30});
      lamp(sq, {s, kPavementTop, 30});
      lamp(sq, {-30, kPavementTop, s});
      lamp(sq, {30, kPavementTop, s});
    }
}

void CityBuilder::hospital(SceneObject& root) {
  const Vec3 c = blockCentre(2, 1);
  SceneObject& h = object().scene().createObject("Hospital", &root);
  h.transform().setLocalPosition(c);
  piece(h, "Pavement", {0, 0, 0}, {kBlockSize, kPavementTop, kBlockSize}, kPavementColor);
  const Vec3 main = kHospitalCentre - c;
  SceneObject& building = solid(h, "Main", main + Vec3{0, kPavementTop, 0}, {44, 22, 26}, kWhite);
  piece(building, "Roof", {0, 22, 0}, {42, 0.6f, 24}, hexColor(0xB9C3CC));
  piece(building, "Helipad", {8, 22.6f, 2}, {10, 0.2f, 10}, kRoof, "cylinder");
  // The red cross on the south face, over the door.
  piece(building, "CrossBar", {0, 15, -13.2f}, {8, 2.2f, 0.3f}, kCross);
  piece(building, "CrossPost", {0, 12, -13.2f}, {2.2f, 8, 0.3f}, kCross);
  // Side wings.
  solid(h, "WingWest", main + Vec3{-27, kPavementTop, 4}, {10, 12, 18}, hexColor(0xDCE3E8));
  solid(h, "WingEast", main + Vec3{27, kPavementTop, 4}, {10, 12, 18}, hexColor(0xDCE3E8));
  // The entrance canopy on two posts, and the forecourt with the ambulance bay.
  const Vec3 door = kHospitalDoor - c;
  piece(h, "Canopy", door + Vec3{0, 4.5f, 0}, {12, 0.5f, 5}, kCross);
  solid(h, "PostWest", door + Vec3{-5.5f, kPavementTop, -2}, {0.5f, 4.5f, 0.5f}, kWhite);
  solid(h, "PostEast", door + Vec3{5.5f, kPavementTop, -2}, {0.5f, 4.5f, 0.5f}, kWhite);
  const float courtDepth = (kHospitalCentre.z - 13) - (c.z - kBlockSize / 2);
  piece(h, "Forecourt", {0, kPavementTop, (c.z - kBlockSize / 2 + courtDepth / 2) - c.z + 1}, {40, 0.02f, courtDepth - 2},
        kRoad);
  const Vec3 bay = kHospitalBay - c + Vec3{0, kPavementTop + 0.02f, 0};
  // Five metres between the lines: the bay stands alone, so an ambulance may come in a little off.
  piece(h, "BayLeft", bay + Vec3{-2.5f, 0, 0}, {0.25f, 0.02f, 8}, kYellow);
  piece(h, "BayRight", bay + Vec3{2.5f, 0, 0}, {0.25f, 0.02f, 8}, kYellow);
  piece(h, "BayEnd", bay + Vec3{0, 0, 4}, {5.25f, 0.02f, 0.25f}, kYellow);
  piece(h, "BayH", bay, {0.4f, 0.02f, 2.5f}, kWhite);
  tree(h, {-27, kPavementTop, -20}, 1.0f);
  tree(h, {27, kPavementTop, -20}, 1.0f);
}

void CityBuilder::parking(SceneObject& root) {
  const Vec3 c = blockCentre(-2, -1);
  SceneObject& p = object().scene().createObject("Parking", &root);
  p.transform().setLocalPosition(c);
  piece(p, "Pavement", {0, 0, 0}, {kBlockSize, kPavementTop, kBlockSize}, kPavementColor);
  piece(p, "Lot", {0, kPavementTop, 0}, {kBlockSize - 4, 0.02f, kBlockSize - 4}, hexColor(0x3E4148));
  const float y = kPavementTop + 0.02f;
  const float pickupX = kParkingPickupBay.x - c.x;
  for (float rowZ : {kParkingPickupBay.z - c.z, -(kParkingPickupBay.z - c.z)}) {
    // 13 bays 3.5 wide, their centres at -21 .. 21; the pickup bay is the third from the east, clear of the parked cars and of the lamps.
    for (int b = 0; b <= 13; ++b) {
      const float x = -22.75f + 3.5f * static_cast<float>(b);
      piece(p, "BayLine", {x, y, rowZ}, {0.15f, 0.02f, 6}, kMarking);
    }
    // Parked cars fill the western bays of both rows.
    int n = 0;
    for (int bay : {0, 1, 3, 4}) {
      const float x = -21 + 3.5f * static_cast<float>(bay);
      parkedCar(p, {x, y, rowZ}, rowZ < 0 ? 0 : 180, kPalette[(n++ * 3 + (rowZ < 0 ? 0 : 1)) % std::size(kPalette)]);
    }
  }
  const Vec3 pickup{pickupX, y + 0.005f, kParkingPickupBay.z - c.z};
  piece(p, "PickupLeft", pickup + Vec3{-1.75f, 0, 0}, {0.3f, 0.02f, 6}, kYellow);
  piece(p, "PickupRight", pickup + Vec3{1.75f, 0, 0}, {0.3f, 0.02f, 6}, kYellow);
  piece(p, "PickupBack", pickup + Vec3{0, 0, -3}, {3.8f, 0.02f, 0.3f}, kYellow);
  solid(p, "Booth", {26, kPavementTop, 26}, {5, 3, 4}, kYellow);
  if (details)
    for (float s : {-20.0f, 0.0f, 20.0f}) lamp(p, {s, kPavementTop, 0});
}

void CityBuilder::highway(SceneObject& root) {
  SceneObject& hw = object().scene().createObject("Highway", &root);
  const float len = std::max(0.0f, highwayLength);
  if (len <= 0) return;
  const float midX = kHighwayStart.x + len / 2;
  const float z = kHighwayStart.z;
  piece(hw, "Road", {midX, 0, z}, {len, kRoadY, kHighwayWidth}, kRoad);
  if (details) {
    piece(hw, "EdgeNorth", {midX, kRoadY, z + kHighwayWidth / 2 - 0.6f}, {len, 0.01f, 0.25f}, kMarking);
    piece(hw, "EdgeSouth", {midX, kRoadY, z - kHighwayWidth / 2 + 0.6f}, {len, 0.01f, 0.25f}, kMarking);
    for (float x = kHighwayStart.x + 6; x < kHighwayStart.x + len - 4; x += 14)
      piece(hw, "Dash", {x, kRoadY, z}, {7, 0.01f, 0.3f}, kMarking);
    for (float x = kHighwayStart.x + 40; x < kHighwayStart.x + len; x += 36) {
      tree(hw, {x, 0, z + 15 + 4 * roll(static_cast<int>(x), 1, 9)}, 1.0f + 0.4f * roll(static_cast<int>(x), 2, 9));
      tree(hw, {x + 18, 0, z - 15 - 4 * roll(static_cast<int>(x), 3, 9)}, 1.0f + 0.4f * roll(static_cast<int>(x), 4, 9));
    }
  }
  // The city-limit gate: two solid posts and a green sign across the road.
  const float half = kHighwayWidth / 2 + 1.5f;
  solid(hw, "GatePostNorth", {kCityGateX, 0, z + half}, {0.8f, 8, 0.8f}, kLampPost);
  solid(hw, "GatePostSouth", {kCityGateX, 0, z - half}, {0.8f, 8, 0.8f}, kLampPost);
  piece(hw, "GateSign", {kCityGateX, 6.2f, z}, {0.5f, 2.4f, kHighwayWidth + 3}, hexColor(0x1E7A46));
}

}  // namespace shift::game

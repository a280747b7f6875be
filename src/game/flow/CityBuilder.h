#pragma once
// CityBuilder: builds the one district every gameplay level is played in when it wakes, under its
// own object as "District", out of primitive boxes, cylinders and spheres: a 7 x 7 grid of blocks
// between streets, a square in the middle, a hospital, a parking area and a road out of town to
// the east. Repeated meshes are drawn instanced by the renderer, so the city is cheap to show.
// The same settings always give the same city (the looks vary only with `seed`).
//
// Buildings and other solid scenery (the monument, parked cars, the gate posts) are tagged "City"
// and carry a BoxCollider; the ground is one static collider at y = 0 without that tag (driving on
// it costs no power); road, pavement and markings are flat and only drawn.
//
// Where things are (world units, y up, +z north, +x east; every landmark is at ground level; the
// numbers live in content/city.json):
//   blocks        centre (80 i, 0, 80 j) for i, j in -3..3; each 66 x 66 with a 3 m pavement rim
//   streets       14 wide, centre lines x = +-40, +-120, +-200, +-280 and the same for z; the
//                 streets at +-280 are the ring road round the district
//   square        block (0, 0): open paved plaza |x|, |z| < 33 around the monument at (0, 0, 0)
//                 (its round plinth is 10 across; cars glance off it); trees stand at (+-24, 0, +-24)
//   hospital      block (2, 1): building 44 x 26 centred (160, 0, 92), door facing south;
//                 ambulance bay 4 x 8 (long side along z) at (160, 0, 62); door step (160, 0, 77)
//   parking       block (-2, -1): open lot 62 x 62 around (-160, 0, -80); two rows of 13 bays
//                 3.5 x 6 (centres x = -181 .. -139) at z = -94 and z = -66; the pickup bay (outlined yellow) at
//                 (-160, 0, -94); parked cars stand in the western bays of both rows
//   road out      street z = -120 goes on east past the ring road from x = 287 to 287 + highwayLength
//                 (400 by default), 16 wide; the city-limit gate stands over it at x = 330
//   ground        grass from x = -500 to 800 and z = -500 to 500
#include <cstdint>

#include "game/flow/CityLandmarks.h"
#include "platform/core/List.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace shift::game {

class CityBuilder : public platform::Behaviour {
  SHIFT_CLASS(CityBuilder, platform::Behaviour)

 public:
  // The grid and the landmarks come from content/city.json, which the scene generators read too
  // (see the table above).
  static constexpr float kBlockPitch = city::kBlockPitch;
  static constexpr float kStreetWidth = city::kStreetWidth;
  static constexpr int kBlockReach = city::kBlockReach;
  static constexpr float kBlockSize = kBlockPitch - kStreetWidth;  // 66
  static constexpr float kRingRoad = kBlockPitch * (kBlockReach + 0.5f);  // 280

  static inline const platform::Vec3 kSquareCentre = city::kSquare;
  static constexpr float kSquareHalfSize = kBlockSize / 2;
  static inline const platform::Vec3 kHospitalCentre = city::kHospital;
  static inline const platform::Vec3 kHospitalBay = city::kHospitalBay;
  static inline const platform::Vec3 kHospitalDoor = city::kHospitalDoor;
  static inline const platform::Vec3 kParkingCentre = city::kParking;
  static inline const platform::Vec3 kParkingPickupBay = city::kParkingPickupBay;
  static inline const platform::Vec3 kHighwayStart = city::kHighwayStart;
  static constexpr float kHighwayWidth = city::kHighwayWidth;
  static constexpr float kCityGateX = city::kCityGateX;

  // Editor-set looks.
  int seed = 7;                 // picks building heights, splits, parks and colours
  float minHeight = 9;          // building heights, before the taller-downtown bias
  float maxHeight = 48;
  float highwayLength = 400;    // the road out of town, from the ring road eastwards
  bool details = true;          // trees, lamps and road markings
  platform::List<platform::Color> facadeColors;  // building colours; empty: a built-in palette

  // State after the build.
  int buildingCount = 0;  // objects tagged "City"
  int pieceCount = 0;     // every drawn piece

  // The centre of block (i, j) at ground level.
  static platform::Vec3 blockCentre(int i, int j);
  // The centre line of street k (k = -4..3): 80 k + 40, so -280, -200, ... 280.
  static float streetLine(int k) { return kBlockPitch * static_cast<float>(k) + kBlockPitch / 2; }

  // Builds the district once (a copy of a built city keeps its parts).
  void Awake() override;

 private:
  platform::SceneObject& piece(platform::SceneObject& parent, const char* name, const platform::Vec3& at,
                               const platform::Vec3& size, const platform::Color& color, const char* mesh = "box");
  platform::SceneObject& solid(platform::SceneObject& parent, const char* name, const platform::Vec3& at,
                               const platform::Vec3& size, const platform::Color& color);
  void building(platform::SceneObject& parent, const platform::Vec3& at, const platform::Vec3& size,
                const platform::Color& color);
  void tree(platform::SceneObject& parent, const platform::Vec3& at, float scale);
  void lamp(platform::SceneObject& parent, const platform::Vec3& at);
  void parkedCar(platform::SceneObject& parent, const platform::Vec3& at, float yaw, const platform::Color& color);

  void ground(platform::SceneObject& root);
  void streets(platform::SceneObject& root);
  void ordinaryBlock(platform::SceneObject& root, int i, int j);
  void square(platform::SceneObject& root);
  void hospital(platform::SceneObject& root);
  void parking(platform::SceneObject& root);
  void highway(platform::SceneObject& root);

  // A number in [0, 1) that depends only on the seed and the three keys.
  float roll(int a, int b, int c) const;
};

}  // namespace shift::game

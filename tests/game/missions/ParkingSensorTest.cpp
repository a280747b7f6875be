// The four parking sensors: a sensor on the vehicle raises its flag while it is inside its own
// marker and clears it when it leaves; nothing else touches the flag, and each sensor clears a
// flag left over from an earlier scene when it starts.
#include "game/missions/ParkingSensor.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "game/missions/parkingtriggeer.h"
#include "game/missions/parkingtriggeer1.h"
#include "game/missions/parkingtrigger.h"
#include "game/missions/parkingtrigger1.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsFixture.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

struct Sensor {
  const char* name;
  const char* ownTag;     // the tag of the sensor's own object
  const char* markerTag;  // the marker it reacts to
  const char* otherMarker;  // the other end's marker, which it ignores
  bool* flag;
  const char* logLine;
  std::function<Component&(SceneObject&)> add;
};

const Sensor kSensors[] = {
    {"parkingtrigger", "PlayerCar", "TP", "TP1", &game::parkingtrigger::isfrntt, "helooo im the front triiger",
     [](SceneObject& o) -> Component& { return o.addComponent<game::parkingtrigger>(); }},
    {"parkingtriggeer", "CTB", "TP1", "TP", &game::parkingtriggeer::isbackt, "im the back triiger",
     [](SceneObject& o) -> Component& { return o.addComponent<game::parkingtriggeer>(); }},
    {"parkingtrigger1", "PlayerCar", "TP", "TP1", &game::parkingtrigger1::isfrnttt, "helooo im the front triiger",
     [](SceneObject& o) -> Component& { return o.addComponent<game::parkingtrigger1>(); }},
    {"parkingtriggeer1", "CTB", "TP1", "TP", &game::parkingtriggeer1::isbacktt, "im the back triiger",
     [](SceneObject& o) -> Component& { return o.addComponent<game::parkingtriggeer1>(); }},
};

void PrintTo(const Sensor& s, std::ostream* os) { *os << s.name; }

const Vec3 kAway{0, 0, -30};

// A kinematic vehicle far from the bay with one sensor on a child object, and two markers on the
// ground at the origin: the sensor's own and the other end's, side by side.
class ParkingSensorTest : public PhysicsTest, public ::testing::WithParamInterface<Sensor> {
 protected:
  ParkingSensorTest() {
    vehicle = &inactive("Vehicle");
    vehicle->transform().setPosition(kAway);
    vehicle->addComponent<Rigidbody>().isKinematic = true;
    auto& body = vehicle->addComponent<BoxCollider>();
    body.size = {2, 1.5f, 5};
    body.center = {0, 0.75f, 0};
    sensor = &scene().createObject("Sensor", vehicle);
    sensor->setTag(GetParam().ownTag);
    auto& volume = sensor->addComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {0.4f, 0.4f, 0.4f};
    volume.center = {0, 0.6f, 0};
    own = &marker(GetParam().markerTag, {0, 0, 0});
    other = &marker(GetParam().otherMarker, {10, 0, 0});
  }

  SceneObject& marker(const std::string& tag, Vec3 at) {
    SceneObject& m = inactive("Marker" + tag);
    m.setTag(tag);
    m.transform().setPosition(at);
    auto& zone = m.addComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {2.6f, 0.3f, 2};
    zone.center = {0, 0.6f, 0};
    m.setActive(true);
    return m;
  }
  // Adds the sensor behaviour and lets it start.
  void start() {
    GetParam().add(*sensor);
    vehicle->setActive(true);
    steps(1);
  }
  void moveTo(Vec3 at) {
    vehicle->transform().setPosition(at);
    steps(2);
  }
  bool flag() const { return *GetParam().flag; }

  SceneObject* vehicle = nullptr;
  SceneObject* sensor = nullptr;
  SceneObject* own = nullptr;
  SceneObject* other = nullptr;
};

TEST_P(ParkingSensorTest, RaisesItsFlagInsideItsMarkerAndClearsItOnLeaving) {
  start();
  EXPECT_FALSE(flag());
  moveTo({0, 0, 0});
  EXPECT_TRUE(flag());
  EXPECT_TRUE(Log::contains(GetParam().logLine));
  moveTo(kAway);
  EXPECT_FALSE(flag());
}

TEST_P(ParkingSensorTest, IgnoresTheOtherEndsMarker) {
  start();
  moveTo({10, 0, 0});
  EXPECT_FALSE(flag());
  EXPECT_FALSE(Log::contains(GetParam().logLine));
}

TEST_P(ParkingSensorTest, ASensorWithoutItsOwnTagReactsToNothing) {
  start();
  for (const char* tag : {"Untagged", "Plyr", GetParam().ownTag == std::string("CTB") ? "PlayerCar" : "CTB"}) {
    SCOPED_TRACE(tag);
    sensor->setTag(tag);
    moveTo({0, 0, 0});
    EXPECT_FALSE(flag());
    moveTo(kAway);
  }
}

TEST_P(ParkingSensorTest, OnlyItsOwnMarkerLeavingClearsTheFlag) {
  start();
  moveTo({0, 0, 0});
  ASSERT_TRUE(flag());
  // Colliders of every other tag come and go through the sensor; the flag holds.
  for (const char* tag : {GetParam().otherMarker, "Untagged", "Finish", "City"}) {
    SCOPED_TRACE(tag);
    SceneObject& passer = marker(tag, {0, 0, 0});
    steps(2);
    scene().destroy(passer);
    steps(2);
    EXPECT_TRUE(flag());
  }
}

TEST_P(ParkingSensorTest, ClearsAFlagLeftRaisedByAnEarlierSceneWhenItStarts) {
  *GetParam().flag = true;
  start();
  EXPECT_FALSE(flag());
}

TEST_P(ParkingSensorTest, ItsMarkerSwitchedOffUnderItCountsAsLeaving) {
  start();
  moveTo({0, 0, 0});
  ASSERT_TRUE(flag());
  own->setActive(false);
  EXPECT_FALSE(flag());
}

INSTANTIATE_TEST_SUITE_P(EverySensor, ParkingSensorTest, ::testing::ValuesIn(kSensors),
                         [](const ::testing::TestParamInfo<Sensor>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace shift::testing

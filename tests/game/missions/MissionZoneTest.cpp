/*
 * Checks a trigger zone that calls a method, bound by name, on another object when the player's
 * robot or car comes in. The fixture puts a counting component on a controller, binds the zone to
 * it and stands the trigger box at the origin. Visitors are made far outside and moved in by
 * setting their position, with physics steps before and after so that the zone meets them as an
 * entry. The tests then compare the controller's count with the zone's own entry count and enabled
 * state.
 */
#include "game/missions/MissionZone.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {

// What a finish or hazard zone would end: here it only counts.
class ZoneEnding : public platform::Behaviour {
  SHIFT_CLASS(ZoneEnding, platform::Behaviour)

 public:
  int calls = 0;
  void Ending() { ++calls; }
};

// The registered name is what the zone's binding looks up, so it must match the string the fixture
// puts in onEnter.method.
SHIFT_REGISTER(ZoneEnding) { r.method<&ZoneEnding::Ending>("Ending"); }

namespace {
using namespace shift::platform;
using game::MissionZone;

constexpr double kStep = 0.02;  // one physics step a frame
// The trigger box spans x from -5 to 5, so at 30 neither a walker nor a car touches it.
const Vec3 kOutside{30, 0, 0};
const Vec3 kInside{0, 0, 0};

class MissionZoneTest : public EngineTest {
 protected:
  MissionZoneTest() {
    SceneObject& e = scene().createObject("Controller");
    ending = &e.addComponent<ZoneEnding>();
    SceneObject& z = scene().createObject("Finish");
    // Kept inactive until the collider and the binding are set, so the zone wakes up complete.
    z.setActive(false);
    auto& box = z.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {10, 4, 10};
    // Half the height of 4, so the box stands on the ground and spans y from 0 to 4.
    box.center = {0, 2, 0};
    zone = &z.addComponent<MissionZone>();
    zone->onEnter.target = Ref<SceneObject>(&e);
    zone->onEnter.method = "Ending";
    z.setActive(true);
  }
  void steps(int n) { frames(n, kStep); }

  // A walking character: an upright capsule on an object carrying the tag.
  SceneObject& walker(const std::string& tag) {
    SceneObject& o = scene().createObject("Walker");
    o.setActive(false);
    o.setTag(tag);
    o.transform().setPosition(kOutside);
    auto& c = o.addComponent<CharacterController>();
    c.center = {0, 1, 0};
    o.setActive(true);
    return o;
  }
  // A car: the tag on the body's object, the solid box on a child part.
  SceneObject& car(const std::string& tag) {
    SceneObject& o = scene().createObject("Car");
    o.setActive(false);
    o.setTag(tag);
    o.transform().setPosition(kOutside);
    auto& rb = o.addComponent<Rigidbody>();
    // Kinematic, so gravity does not move the car between steps and only the test places it.
    rb.isKinematic = true;
    // This part gets no tag of its own, so the zone has to find the tag on the body's object above
    // the collider it touches.
    SceneObject& part = scene().createObject("Body", &o);
    auto& box = part.addComponent<BoxCollider>();
    box.size = {1.8f, 1.2f, 4};
    box.center = {0, 0.8f, 0};
    o.setActive(true);
    return o;
  }
  void walkIn(SceneObject& o) {
    // Steps outside first, so the physics knows the visitor there and the move counts as coming
    // in.
    steps(2);
    o.transform().setPosition(kInside);
    steps(2);
  }
  void walkOut(SceneObject& o) {
    o.transform().setPosition(kOutside);
    steps(2);
  }

  ZoneEnding* ending = nullptr;
  MissionZone* zone = nullptr;
};

struct EntryCase {
  const char* name;
  const char* tag;
  bool isCar;
  // Expected calls and entries; 0 also means that the zone must still be enabled afterwards.
  int endings;
};

class MissionZoneEntry : public MissionZoneTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(MissionZoneEntry, EndsTheLevelOnlyForThePlayersRobotOrCar) {
  SceneObject& o = GetParam().isCar ? car(GetParam().tag) : walker(GetParam().tag);
  walkIn(o);
  EXPECT_EQ(ending->calls, GetParam().endings);
  EXPECT_EQ(zone->entries, GetParam().endings);
  // Once it went off it waits for nobody else.
  EXPECT_EQ(zone->enabled(), GetParam().endings == 0);
}

INSTANTIATE_TEST_SUITE_P(Visitors, MissionZoneEntry,
                         ::testing::Values(EntryCase{"Robot", "Player", false, 1},
                                           EntryCase{"PlayersCar", "PlayerCar", true, 1},
                                           EntryCase{"EnemyRobot", "Enemy", false, 0},
                                           EntryCase{"EnemyCar", "EnemyCars", true, 0},
                                           EntryCase{"Untagged", "Untagged", false, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MissionZoneTest, ComingBackEndsAgainOnlyWhenNotOnce) {
  struct Case {
    bool once;
    int endings;
  };
  for (Case c : {Case{true, 1}, Case{false, 2}}) {
    ending->calls = 0;
    zone->entries = 0;
    zone->once = c.once;
    // Both cases share one zone, and the first leaves it disabled after its single ending, so it
    // is armed again here.
    zone->Arm();
    SceneObject& robot = walker("Player");
    walkIn(robot);
    walkOut(robot);
    walkIn(robot);
    EXPECT_EQ(ending->calls, c.endings) << "once " << c.once;
    // The robot ends the case inside the zone, so it is removed and a step run before the next one
    // arrives.
    scene().destroy(robot);
    steps(1);
  }
}

TEST_F(MissionZoneTest, TriggerGoesOffLikeAnEntryButNotWhenDisarmedOrInactive) {
  // Without this the first Trigger would itself disable the zone, and the next check would not
  // show that Disarm blocks it.
  zone->once = false;
  zone->Trigger();
  EXPECT_EQ(ending->calls, 1);
  zone->Disarm();
  zone->Trigger();
  EXPECT_EQ(ending->calls, 1);
  zone->Arm();
  // Armed again but on an inactive object, so the inactive state alone must hold the call back.
  zone->object().setActive(false);
  zone->Trigger();
  EXPECT_EQ(ending->calls, 1);
  zone->object().setActive(true);
  zone->Trigger();
  EXPECT_EQ(ending->calls, 2);
}

TEST_F(MissionZoneTest, AnUnboundZoneLogsTheFaultAndStaysArmed) {
  zone->onEnter.target = Ref<SceneObject>();
  SceneObject& robot = walker("Player");
  walkIn(robot);
  EXPECT_TRUE(Log::contains("MissionZone.OnTriggerEnter on Finish"));
  // A successful entry would have disabled the zone, so a failed call must not use up its one
  // ending.
  EXPECT_TRUE(zone->enabled());
  EXPECT_EQ(ending->calls, 0);
}

}  // namespace
}  // namespace shift::testing

// The traffic car: halted by "Plyr", "Patient" and "Traffic" in its trigger zone, driving on
// 2 s after such a collider leaves, halted again at once by one still inside.
#include "game/missions/CarArtificalintell.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/kit/WaypointMover.h"
#include "platform/physics/PhysicsFixture.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::CarArtificalintell;

// A traffic car at the origin with a trigger zone 4 units ahead of it and its path mover.
class CarArtificalintellTest : public PhysicsTest {
 protected:
  CarArtificalintellTest() {
    car = &inactive("TrafficCar");
    car->setTag("Traffic");
    auto& zone = car->addComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {2, 2, 4};
    zone.center = {0, 1, 4};
    mover = &car->addComponent<WaypointMover>();
    traffic = &car->addComponent<CarArtificalintell>();
    car->setActive(true);
    steps(1);
  }
  // A floating body tagged `tag`, inside the zone or far from it.
  SceneObject& blocker(const std::string& tag, bool inside) {
    SceneObject& b = box("Blocker" + tag, inside ? Vec3(0, 1, 4) : Vec3(50, 1, 50), {1, 1, 1}, 1);
    b.setTag(tag);
    b.getComponent<Rigidbody>()->useGravity = false;
    return b;
  }
  void takeOut(SceneObject& b) { b.transform().setPosition({50, 1, 50}); }

  SceneObject* car = nullptr;
  WaypointMover* mover = nullptr;
  CarArtificalintell* traffic = nullptr;
};

TEST_F(CarArtificalintellTest, HaltsOnlyForThePlayerPatientsAndOtherTraffic) {
  struct Case {
    const char* tag;
    bool halts;
  };
  const Case cases[] = {{"Plyr", true},      {"Patient", true}, {"Traffic", true}, {"Player", false},
                        {"PlayerCar", false}, {"plyr", false},   {"", false}};
  for (const Case& c : cases) {
    mover->StartMoving();
    SceneObject& b = blocker(c.tag, true);
    steps(2);
    EXPECT_EQ(mover->isMoving(), !c.halts) << c.tag;
    takeOut(b);
    steps(1);
    EXPECT_EQ(traffic->IsInvoking("Delaay"), c.halts) << c.tag;
    steps(110);  // past the 2 s restart
    EXPECT_TRUE(mover->isMoving()) << c.tag;
    scene().destroy(b);
  }
}

TEST_F(CarArtificalintellTest, StaysHaltedWhileABlockerIsInsideAndDrivesOnTwoSecondsAfterItLeaves) {
  SceneObject& player = blocker("Plyr", true);
  steps(200);
  EXPECT_FALSE(mover->isMoving());
  EXPECT_FALSE(traffic->IsInvoking("Delaay"));
  takeOut(player);
  steps(1);  // the step that sees it leave
  steps(95);
  EXPECT_FALSE(mover->isMoving());
  steps(10);
  EXPECT_TRUE(mover->isMoving());
}

TEST_F(CarArtificalintellTest, AFirstPatientLeavingRestartsItAndOneStillInsideHaltsItAgainNextStep) {
  SceneObject& leaving = blocker("Patient", true);
  SceneObject& staying = blocker("Patient", true);
  staying.transform().setPosition({0.5f, 1, 3});
  steps(3);
  ASSERT_FALSE(mover->isMoving());
  takeOut(leaving);
  steps(1);
  ASSERT_TRUE(traffic->IsInvoking("Delaay"));
  int waited = 1;
  while (traffic->IsInvoking("Delaay") && waited < 200) {
    steps(1);
    ++waited;
  }
  EXPECT_NEAR(waited * kStep, 2.0, kStep + 1e-6);
  // The restart runs after the frame's physics step; the next step finds the other patient.
  EXPECT_TRUE(mover->isMoving());
  steps(1);
  EXPECT_FALSE(mover->isMoving());
  steps(150);
  EXPECT_FALSE(mover->isMoving());
}

TEST_F(CarArtificalintellTest, EachLeavingBlockerSchedulesItsOwnRestart) {
  SceneObject& a = blocker("Plyr", true);
  SceneObject& b = blocker("Traffic", true);
  steps(2);
  takeOut(a);
  steps(10);
  takeOut(b);
  steps(1);
  EXPECT_TRUE(traffic->IsInvoking("Delaay"));
  steps(95);  // 2.12 s after the first left: its restart ran, the second's is still pending
  EXPECT_TRUE(mover->isMoving());
  EXPECT_TRUE(traffic->IsInvoking("Delaay"));
}

TEST_F(CarArtificalintellTest, ATrafficCarWithoutAPathMoverLogsAtTheBlockingStep) {
  scene().destroy(*mover);
  steps(1);
  blocker("Plyr", true);
  steps(2);
  EXPECT_TRUE(Log::contains("CarArtificalintell.OnTrigger"));
}

}  // namespace
}  // namespace shift::testing

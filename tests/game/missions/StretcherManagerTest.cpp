// The pickup crew: it walks straight at the loading door at 2 units a second, and reaching the
// vehicle's entry point ("Finish") loads the patient: the doors close, the camera goes back to
// the vehicle, the controls come back and the crew is hidden. The vehicle stays frozen until the
// pickup stage's 12 s are up.
#include "game/missions/StretcherManager.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <string>

#include "game/missions/Parking.h"
#include "platform/core/Log.h"
#include "RescueScene.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::StretcherManager;

// The crew 20 units behind the chosen vehicle, walking at the loading door just behind it, where
// the vehicle's entry point (a trigger tagged "Finish") is.
class StretcherManagerTest : public RescueTest {
 protected:
  StretcherManagerTest() {
    const Vec3 v = chosen().transform().position();
    door_ = &scene().createObject("LoadingDoor");
    door_->transform().setPosition(v + Vec3(0, 0, -3));
    entry = &scene().createObject("Entry", &chosen());
    entry->setTag("Finish");
    entry->transform().setLocalPosition({0, 0, -3});
    auto& volume = entry->addComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {2, 2, 1.5f};
    volume.center = {0, 1, 0};
    body().isKinematic = true;  // parked
    aboard = &hidden("PatientAboard");
    controls->setEnabled(false);
    crew = &inactive("Crew");
    crew->transform().setPosition(v + Vec3(0, 0, -23));
    auto& crewVolume = crew->addComponent<BoxCollider>();
    crewVolume.isTrigger = true;
    crewVolume.size = {1.5f, 2, 2.5f};
    crewVolume.center = {0, 1, 0};
    manager = &crew->addComponent<StretcherManager>();
    manager->targetpoints = door_;
    manager->ambulncpp = aboard;
    manager->anm = &door(1);
    manager->anmm = &door(2);
    manager->amblncnvs = controls;
    for (SceneObject* o : vehicles) manager->ambulacnee.push_back(o);
    door(1).setEnabled(true);
    door(2).setEnabled(true);
  }

  SceneObject* door_ = nullptr;
  SceneObject* entry = nullptr;
  SceneObject* aboard = nullptr;
  SceneObject* crew = nullptr;
  StretcherManager* manager = nullptr;
};

TEST_F(StretcherManagerTest, WalksStraightAtTheLoadingDoorAtTwoUnitsASecond) {
  entry->setActive(false);  // nothing to arrive at: the walk alone
  crew->transform().setPosition(door_->transform().position() + Vec3(6, 0, -8));
  crew->setActive(true);
  const Vec3 from = crew->transform().position();
  seconds(1);
  const Vec3 to = crew->transform().position();
  EXPECT_NEAR(glm::distance(from, to), 2.0f, 0.05f);
  const Vec3 toward = glm::normalize(door_->transform().position() - to);
  EXPECT_GT(glm::dot(crew->transform().forward(), toward), 0.999f);
}

TEST_F(StretcherManagerTest, ReachingTheEntryPointLoadsThePatient) {
  FollowCamera::setTarget(&part(15));
  crew->setActive(true);
  seconds(12);
  EXPECT_TRUE(manager->isenter);
  EXPECT_TRUE(Log::contains("heloooooo"));
  EXPECT_TRUE(aboard->activeSelf());
  EXPECT_EQ(FollowCamera::currentTarget(), &chosen());
  EXPECT_TRUE(door(1).GetBool("isclosed"));
  EXPECT_TRUE(door(2).GetBool("isclose"));
  EXPECT_TRUE(controls->enabled());
  EXPECT_FALSE(crew->activeSelf());
}

TEST_F(StretcherManagerTest, OnlyTheVehiclesEntryPointStopsTheCrew) {
  for (const char* tag : {"Finnish", "PlayerCar", "TP", "Untagged"}) {
    SCOPED_TRACE(tag);
    entry->setTag(tag);
    crew->transform().setPosition(chosen().transform().position() + Vec3(0, 0, -8));
    crew->setActive(true);
    seconds(1.5);  // past the entry point
    EXPECT_FALSE(manager->isenter);
    EXPECT_TRUE(crew->activeSelf());
    EXPECT_FALSE(aboard->activeSelf());
    crew->setActive(false);
  }
}

TEST_F(StretcherManagerTest, ACrewArrivingBeforeTheReleaseRestoresTheControlsWhileTheVehicleStaysFrozen) {
  body().isKinematic = false;
  SceneObject& stage = scene().createObject("Stage1");
  auto& parking = stage.addComponent<game::Parking>();
  parking.StrectcherPP = crew;
  parking.carcnvs = controls;
  for (SceneObject* v : vehicles) parking.ambulance.push_back(v);
  parking.nextparking = secondStage;
  crew->transform().setPosition(chosen().transform().position() + Vec3(0, 0, -9));
  game::parkingtrigger::isfrntt = game::parkingtriggeer::isbackt = true;
  steps(1);
  ASSERT_TRUE(parking.isparkk);
  seconds(5);
  EXPECT_TRUE(manager->isenter);
  EXPECT_TRUE(controls->enabled());
  EXPECT_TRUE(door(1).GetBool("isclosed"));
  EXPECT_TRUE(body().isKinematic);
  seconds(7.1);
  EXPECT_FALSE(body().isKinematic);
  EXPECT_TRUE(secondStage->activeSelf());
}

}  // namespace
}  // namespace shift::testing

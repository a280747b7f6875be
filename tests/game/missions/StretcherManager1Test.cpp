// The delivery crews: each walks at the hospital entrance and is hidden on reaching it
// ("Finnish"); the first to arrive stops every crew walking then, and a crew of a later delivery
// walks again. The level completes on the hospital stage's timer either way.
#include "game/missions/StretcherManager1.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <string>

#include "game/missions/Parking1.h"
#include "platform/scene/Time.h"
#include "RescueScene.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::StretcherManager1;

// The hospital entrance at the origin (a trigger tagged "Finnish") and its target point.
class StretcherManager1Test : public RescueTest {
 protected:
  StretcherManager1Test() {
    entrance = &inactive("Entrance");
    entrance->setTag("Finnish");
    auto& volume = entrance->addComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {4, 2, 1};
    volume.center = {0, 1, 0};
    entrance->addComponent<Rigidbody>().isKinematic = true;
    entrance->transform().setPosition({0, 0, 50});
    entrance->setActive(true);
    target = &scene().createObject("EntrancePoint");
    target->transform().setPosition({0, 0, 50.5f});
  }
  // A crew `distance` units south of the entrance, not yet shown.
  StretcherManager1& crew(const std::string& name, float x, float distance) {
    SceneObject& c = inactive(name);
    c.transform().setPosition({x, 0, 50 - distance});
    auto& v = c.addComponent<BoxCollider>();
    v.isTrigger = true;
    v.size = {1.5f, 2, 2.5f};
    v.center = {0, 1, 0};
    auto& m = c.addComponent<StretcherManager1>();
    m.targetpoints = target;
    return m;
  }

  SceneObject* entrance = nullptr;
  SceneObject* target = nullptr;
};

TEST_F(StretcherManager1Test, WalksToTheEntranceAndIsHiddenThere) {
  StretcherManager1& c = crew("Crew", 0, 6);
  c.object().setActive(true);
  seconds(1);
  EXPECT_NEAR(c.transform().position().z, 46, 0.05f);
  EXPECT_FALSE(StretcherManager1::isenterr);
  seconds(2.5);
  EXPECT_TRUE(StretcherManager1::isenterr);
  EXPECT_FALSE(c.object().activeSelf());
}

TEST_F(StretcherManager1Test, OnlyTheHospitalEntranceStopsACrew) {
  StretcherManager1& c = crew("Crew", 0, 4);
  for (const char* tag : {"Finish", "TP1", "City", "Untagged"}) {
    SCOPED_TRACE(tag);
    entrance->setTag(tag);
    c.transform().setPosition({0, 0, 47});
    c.object().setActive(true);
    seconds(1);
    EXPECT_FALSE(StretcherManager1::isenterr);
    EXPECT_TRUE(c.object().activeSelf());
    c.object().setActive(false);
  }
}

TEST_F(StretcherManager1Test, TheFirstCrewToArriveStopsEveryCrewWalkingThen) {
  StretcherManager1& near = crew("Near", -1, 3);
  StretcherManager1& far = crew("Far", 1, 12);
  near.object().setActive(true);
  far.object().setActive(true);
  seconds(2);
  ASSERT_TRUE(StretcherManager1::isenterr);
  const Vec3 stoppedAt = far.transform().position();
  seconds(3);
  EXPECT_TRUE(far.object().activeSelf());
  EXPECT_LT(glm::distance(far.transform().position(), stoppedAt), 1e-4f);
}

TEST_F(StretcherManager1Test, ACrewOfALaterDeliveryWalksAgain) {
  StretcherManager1::isenterr = true;  // an earlier level's crew got in
  StretcherManager1& c = crew("Crew", 0, 6);
  c.object().setActive(true);
  seconds(1);
  EXPECT_NEAR(c.transform().position().z, 46, 0.05f);
  seconds(2.5);
  EXPECT_FALSE(c.object().activeSelf());
}

TEST_F(StretcherManager1Test, TheLevelCompletesTenSecondsAfterParkingWhetherOrNotTheCrewGotIn) {
  struct Case {
    float distance;
    bool gotIn;
  } const cases[] = {{6, true}, {40, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    StretcherManager1::isenterr = false;
    StretcherManager1& walker = crew("Crew", 0, c.distance);
    SceneObject& stage = hidden("HospitalStage");
    auto& parking = stage.addComponent<game::Parking1>();
    parking.StrectcherPP = &walker.object();
    parking.StrectcherPP1 = hospitalHints;
    parking.carcnvs = controls;
    for (SceneObject* v : vehicles) parking.ambulance.push_back(v);
    parking.gcm = gcm;
    stage.setActive(true);
    completePanel->setActive(false);
    Time::setTimeScale(1);
    steps(1);
    game::parkingtrigger1::isfrnttt = game::parkingtriggeer1::isbacktt = true;
    seconds(9.9);
    EXPECT_FALSE(completePanel->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(completePanel->activeSelf());
    EXPECT_EQ(StretcherManager1::isenterr, c.gotIn);
    EXPECT_FALSE(walker.object().activeSelf());  // got in, or hidden with the stage's end
    game::parkingtrigger1::isfrnttt = game::parkingtriggeer1::isbacktt = false;
  }
}

}  // namespace
}  // namespace shift::testing

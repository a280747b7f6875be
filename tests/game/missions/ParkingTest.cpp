// The pickup stage: the vehicle parks the first frame its front and back sensors are both in
// their markers, once; the crew comes out to the frozen vehicle with its doors moving, and 12 s
// later the vehicle is released, the objective marker goes and the hospital stage begins.
#include "game/missions/Parking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/typeinfo/ClassInfo.h"
#include "platform/scene/Scene.h"
#include "RescueScene.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::Parking;
using game::parkingtriggeer;
using game::parkingtrigger;

// Counts lines equal to the whole text, so a message logged twice gives 2, which a plain contains
// check could not tell from 1.
int linesWith(const std::string& text) {
  const auto all = Log::lines();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const std::string& l) { return l == text; }));
}

// Pickup stage fixture: Parking gets the chosen crew, canvas, vehicles and next stage from
// RescueTest's level, and the constructor's single step lets it start with them set. Tests then
// raise and lower the sensor flags one frame at a time. isparkk is the latch that shows whether
// parking has run to its end.
class ParkingTest : public RescueTest {
 protected:
  ParkingTest() {
    SceneObject& stage = scene().createObject("Stage1");
    parking = &stage.addComponent<Parking>();
    parking->StrectcherPP = pickupCrew;
    parking->carcnvs = controls;
    for (SceneObject* v : vehicles) parking->ambulance.push_back(v);
    parking->nextparking = secondStage;
    steps(1);
  }
  // Sets the pickup sensors' static flags without physics, then runs the one frame in which the
  // stage sees them.
  void flags(bool front, bool back) {
    parkingtrigger::isfrntt = front;
    parkingtriggeer::isbackt = back;
    steps(1);
  }

  Parking* parking = nullptr;
};

TEST_F(ParkingTest, RegistersItsFieldsAndTheDelayedCall) {
  const ClassInfo* info = Registry::find("Parking");
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names;
  for (const FieldInfo& f : info->fields()) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"StrectcherPP", "carcnvs", "ambulance", "isparkk", "nextparking",
                                             "playerselected"}));
  EXPECT_NE(info->findMethod("delay"), nullptr);
  // The value comes from the SelectedPlayer entry, which RescueTest stores as 2 before this
  // component is created.
  EXPECT_EQ(parking->playerselected, kChosen);
}

TEST_F(ParkingTest, ParksTheFirstFrameBothSensorsAreInsideAndNeverOnOneAlone) {
  struct Case {
    const char* name;
    std::vector<std::pair<bool, bool>> frames;  // (front inside, back inside), one frame each
    int parksAt;                                // frame index, -1 never
  };
  // Parking needs both flags in the same frame. In "front left before the back came in" each
  // sensor is inside at some time, but no frame has both, so the expected index is -1.
  const Case cases[] = {
      {"front only", {{true, false}, {true, false}, {true, false}}, -1},
      {"back only", {{false, true}, {false, true}}, -1},
      {"front, then back", {{true, false}, {true, true}}, 1},
      {"back, then front", {{false, true}, {true, true}}, 1},
      {"both at once", {{true, true}}, 0},
      {"front left before the back came in", {{true, false}, {false, false}, {false, true}, {false, true}}, -1},
      {"back left before the front came in", {{false, true}, {false, false}, {true, false}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one stage, so the latch and the crew left by a parked case are put back by
    // hand.
    parking->isparkk = false;
    pickupCrew->setActive(false);
    int parkedAt = -1;
    for (size_t f = 0; f < c.frames.size(); ++f) {
      flags(c.frames[f].first, c.frames[f].second);
      // Keeps the first parked frame only; the latch stays set, so later frames would otherwise
      // overwrite the index.
      if (parkedAt < 0 && parking->isparkk) parkedAt = static_cast<int>(f);
    }
    EXPECT_EQ(parkedAt, c.parksAt);
    EXPECT_EQ(pickupCrew->activeSelf(), c.parksAt >= 0);
    flags(false, false);
    // Drops the 12 s call a parked case leaves pending, so the next case begins with none.
    parking->CancelInvoke();
  }
}

TEST_F(ParkingTest, ParkingFreezesTheVehicleStartsTheDoorsAndBringsTheCrewOutBeforeTheCamera) {
  flags(true, true);
  EXPECT_TRUE(parking->isparkk);
  EXPECT_FALSE(controls->enabled());
  EXPECT_EQ(FollowCamera::currentTarget(), &part(Parking::kPickupViewChild));
  EXPECT_TRUE(pickupCrew->activeSelf());
  EXPECT_TRUE(body().isKinematic);
  // RescueTest creates the door animators disabled, so being enabled here shows that parking
  // started them.
  EXPECT_TRUE(door(1).enabled());
  EXPECT_TRUE(door(2).enabled());
  EXPECT_TRUE(parking->IsInvoking("delay"));
  EXPECT_EQ(linesWith("parkt the car"), 1);
  // Only the vehicle at the chosen player's index may be frozen; the other three keep their bodies
  // non-kinematic.
  for (SceneObject* v : vehicles) {
    if (v == &chosen()) continue;
    EXPECT_FALSE(v->getComponent<Rigidbody>()->isKinematic) << v->name();
  }
}

TEST_F(ParkingTest, AfterParkingLeavingAndReenteringTheMarkersChangesNothing) {
  flags(true, true);
  // Two effects of parking are undone by hand, so a second run would show by hiding the controls
  // or bringing the crew out again.
  pickupCrew->setActive(false);
  controls->setEnabled(true);
  flags(false, false);
  flags(true, true);
  EXPECT_TRUE(parking->isparkk);
  EXPECT_FALSE(pickupCrew->activeSelf());
  EXPECT_TRUE(controls->enabled());
  EXPECT_EQ(linesWith("parkt the car"), 1);
}

TEST_F(ParkingTest, TwelveSecondsLaterTheVehicleIsReleasedAndTheHospitalStageBegins) {
  flags(true, true);
  // 595 frames of 0.02 s stop just short of the 12 s delay, and the 0.2 s below passes it.
  seconds(11.9);
  EXPECT_TRUE(body().isKinematic);
  EXPECT_FALSE(secondStage->activeSelf());
  EXPECT_TRUE(parking->object().activeSelf());
  seconds(0.2);
  EXPECT_FALSE(body().isKinematic);
  EXPECT_EQ(scene().find("Item[Button](Clone)"), nullptr);
  EXPECT_TRUE(secondStage->activeSelf());
  EXPECT_FALSE(parking->object().activeSelf());
}

TEST_F(ParkingTest, WithoutAnObjectiveMarkerTheStageStillEnds) {
  // The delayed call looks for a marker that is gone, and must still go on to switch the stages.
  scene().destroy(*marker);
  flags(true, true);
  seconds(12.1);
  EXPECT_TRUE(secondStage->activeSelf());
  EXPECT_FALSE(parking->object().activeSelf());
}

TEST_F(ParkingTest, AChosenPlayerWithoutAVehicleStopsTheSequenceAtTheCamera) {
  // A list of one leaves the chosen index 2 past its end. The controls are already off by then,
  // but the crew and the latch come later in the sequence and stay untouched.
  parking->ambulance = {vehicles[0]};  // the chosen character's vehicle is missing from the list
  flags(true, true);
  EXPECT_FALSE(controls->enabled());
  EXPECT_FALSE(pickupCrew->activeSelf());
  EXPECT_FALSE(parking->isparkk);
  EXPECT_TRUE(Log::contains("Parking.Update"));
}

TEST_F(ParkingTest, AVehicleWithoutItsDoorsStopsTheSequenceAfterTheDelayIsSet) {
  // door() returns the animator, so only that component is destroyed. Child 1 itself stays, and
  // the indices of the other children do not shift.
  scene().destroy(door(1));
  steps(1);
  flags(true, true);
  EXPECT_TRUE(pickupCrew->activeSelf());
  EXPECT_TRUE(body().isKinematic);
  EXPECT_TRUE(parking->IsInvoking("delay"));
  // The latch is set after the doors, so it stays false although the crew, the freeze and the
  // delayed call are already in effect.
  EXPECT_FALSE(parking->isparkk);
}

}  // namespace
}  // namespace shift::testing

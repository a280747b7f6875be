// The hospital stage: the vehicle parks once when both stage-two sensors are in their markers;
// the doors open, 0.7 s later the camera frames the delivery from the hospital viewpoint and the
// crew comes out, and 10 s after parking the level is complete.
#include "game/missions/Parking1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/typeinfo/ClassInfo.h"
#include "platform/scene/Time.h"
#include "RescueScene.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::Parking1;
using game::parkingtriggeer1;
using game::parkingtrigger1;

// Hospital stage fixture on top of RescueTest's level. The constructor wires Parking1 while its
// stage object is still inactive, then activates it and runs one step so Start sees complete
// references. Tests drive it through flags() instead of moving a vehicle through physics markers,
// then use seconds() to reach the delayed calls.
class Parking1Test : public RescueTest {
 protected:
  Parking1Test() {
    SceneObject& stage = *secondStage;
    parking = &stage.addComponent<Parking1>();
    // Starting from true is what lets a test tell that Start really resets the flag.
    parking->isparkk = true;  // as a scene could leave it: Start arms the test
    parking->StrectcherPP = deliveryCrew;
    parking->StrectcherPP1 = hospitalHints;
    parking->carcnvs = controls;
    for (SceneObject* v : vehicles) parking->ambulance.push_back(v);
    parking->gcm = gcm;
    // The pickup closed the doors.
    door(1).SetBool("isclosed", true);
    // The two doors use different parameter names, "isclosed" on child 1 and "isclose" on child 2.
    // The parking test reads them back the same way, so keep each name with its door.
    door(2).SetBool("isclose", true);
    stage.setActive(true);
    steps(1);
  }
  // Writes the stage-two sensors' static flags directly, then runs one step so the stage can react
  // to them.
  void flags(bool front, bool back) {
    parkingtrigger1::isfrnttt = front;
    parkingtriggeer1::isbacktt = back;
    steps(1);
  }

  Parking1* parking = nullptr;
};

TEST_F(Parking1Test, RegistersItsFieldsAndBothDelayedCallsAndArmsTheTestWhenItStarts) {
  const ClassInfo* info = Registry::find("Parking1");
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names;
  for (const FieldInfo& f : info->fields()) names.push_back(f.name);
  // Vectors compare in order, so this fixes the registration order of the fields as well as their
  // names.
  EXPECT_EQ(names,
            (std::vector<std::string>{"StrectcherPP", "StrectcherPP1", "carcnvs", "ambulance", "isparkk", "gcm"}));
  EXPECT_NE(info->findMethod("delay"), nullptr);
  EXPECT_NE(info->findMethod("delay2"), nullptr);
  EXPECT_FALSE(parking->isparkk);
}

TEST_F(Parking1Test, ParksOnlyWithBothStageTwoSensorsInside) {
  struct Case {
    const char* name;
    bool front, back, stageOneFront, stageOneBack;
    bool parks;
  };
  // All rows share one Parking1 and nothing resets it between them, so the row that parks has to
  // stay last. The third row raises only the pickup stage's flags, which must not count here.
  const Case cases[] = {
      {"front only", true, false, false, false, false},
      {"back only", false, true, false, false, false},
      {"the pickup's flags", false, false, true, true, false},
      {"both", true, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::parkingtrigger::isfrntt = c.stageOneFront;
    game::parkingtriggeer::isbackt = c.stageOneBack;
    flags(c.front, c.back);
    EXPECT_EQ(parking->isparkk, c.parks);
    EXPECT_EQ(hospitalHints->activeSelf(), !c.parks);
  }
}

TEST_F(Parking1Test, ParkingOpensTheDoorsFreezesTheVehicleAndHidesTheDrivingHints) {
  flags(true, true);
  EXPECT_FALSE(door(1).GetBool("isclosed"));
  EXPECT_FALSE(door(2).GetBool("isclose"));
  EXPECT_FALSE(controls->enabled());
  EXPECT_FALSE(hospitalHints->activeSelf());
  EXPECT_TRUE(body().isKinematic);
  EXPECT_TRUE(parking->IsInvoking("delay2"));
  EXPECT_TRUE(parking->IsInvoking("delay"));
  EXPECT_TRUE(Log::contains("parkt the car"));
  // The crew and the hospital view wait 0.7 s.
  EXPECT_FALSE(deliveryCrew->activeSelf());
  // The camera must not switch at the moment of parking; that happens together with the crew's
  // appearance.
  EXPECT_NE(FollowCamera::currentTarget(), &part(Parking1::kHospitalViewChild));
}

TEST_F(Parking1Test, SevenTenthsOfASecondLaterTheCameraFramesTheCrewComingOut) {
  flags(true, true);
  // At 0.02 s a frame this is 33 frames, just short of 0.7 s. The 3 frames below bring the total
  // to 0.72 s, so the pair brackets the delay.
  seconds(0.66);
  EXPECT_FALSE(deliveryCrew->activeSelf());
  seconds(0.06);
  EXPECT_TRUE(deliveryCrew->activeSelf());
  EXPECT_EQ(FollowCamera::currentTarget(), &part(Parking1::kHospitalViewChild));
}

TEST_F(Parking1Test, TenSecondsAfterParkingTheLevelIsCompleteAndTheVehicleStaysFrozen) {
  // Read beforehand so the check below measures the 200 reward as a difference.
  const int cash = engine.store().getInt(game::keys::PlayerCash);
  flags(true, true);
  // 495 frames, just under the 10 s delay; the 0.2 s below carries it to 10.1 s.
  seconds(9.9);
  EXPECT_FALSE(completePanel->activeSelf());
  EXPECT_FALSE(Log::contains("Task is complete"));
  seconds(0.2);
  EXPECT_TRUE(completePanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(engine.store().getInt(game::keys::PlayerCash), cash + 200);
  EXPECT_TRUE(Log::contains("Task is complete"));
  EXPECT_FALSE(deliveryCrew->activeSelf());
  EXPECT_FALSE(parking->object().activeSelf());
  EXPECT_TRUE(body().isKinematic);
}

TEST_F(Parking1Test, ParksOnceWhateverTheSensorsDoAfterwards) {
  flags(true, true);
  // Shown again by hand as a probe: a second parking would hide the hints once more.
  hospitalHints->setActive(true);
  flags(false, true);
  flags(true, true);
  EXPECT_TRUE(hospitalHints->activeSelf());
  seconds(10.1);
  EXPECT_EQ(engine.store().getInt(game::keys::PlayerCash), 200);
}

}  // namespace
}  // namespace shift::testing

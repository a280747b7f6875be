// A bay's pad lights while its parking sensor is on it: each of the four pads follows its own
// stage's front or back flag, and only that one.
#include "game/missions/ParkingPadLight.h"

#include <gtest/gtest.h>

#include "game/missions/parkingtriggeer.h"
#include "game/missions/parkingtriggeer1.h"
#include "game/missions/parkingtrigger.h"
#include "game/missions/parkingtrigger1.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::ParkingPadLight;

bool* flagOf(int i) {
  bool* flags[] = {&game::parkingtrigger::isfrntt, &game::parkingtriggeer::isbackt, &game::parkingtrigger1::isfrnttt,
                   &game::parkingtriggeer1::isbacktt};
  return flags[i];
}

class ParkingPadLightTest : public EngineTest {
 protected:
  ~ParkingPadLightTest() override {
    for (int i = 0; i < 4; ++i) *flagOf(i) = false;
  }
};

TEST_F(ParkingPadLightTest, EachPadLightsExactlyWhileItsOwnSensorIsOnIt) {
  struct Pad {
    const char* what;
    bool hospital, back;
    int flag;  // which of the four flags it shows
  } pads[] = {{"pickup front", false, false, 0},
              {"pickup back", false, true, 1},
              {"hospital front", true, false, 2},
              {"hospital back", true, true, 3}};
  ParkingPadLight* lights[4];
  SceneObject* looks[4];
  for (int p = 0; p < 4; ++p) {
    SceneObject& pad = scene().createObject(pads[p].what);
    looks[p] = &scene().createObject("Lit", &pad);
    lights[p] = &pad.addComponent<ParkingPadLight>();
    lights[p]->hospital = pads[p].hospital;
    lights[p]->back = pads[p].back;
    lights[p]->lit = looks[p];
  }
  frames(1);
  for (int p = 0; p < 4; ++p) EXPECT_FALSE(looks[p]->activeSelf()) << pads[p].what << " lit with no sensor on it";
  // One flag raised at a time: only its pad lights; lowered again, it goes dark.
  for (int raised = 0; raised < 4; ++raised) {
    SCOPED_TRACE(pads[raised].what);
    *flagOf(raised) = true;
    frames(1);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(looks[p]->activeSelf(), p == raised) << pads[p].what;
    EXPECT_TRUE(lights[raised]->sensed());
    *flagOf(raised) = false;
    frames(1);
    EXPECT_FALSE(looks[raised]->activeSelf());
  }
}

}  // namespace
}  // namespace shift::testing

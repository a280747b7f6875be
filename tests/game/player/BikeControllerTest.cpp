// The motorcycle's on-screen controls: race and reverse buttons and the published wheel.
#include "game/player/BikeController.h"

#include <gtest/gtest.h>

#include "game/player/Steering_Script.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::BikeController;

// Checks that the four pedal handlers write the static raceval1, and that each frame turns the
// wheel's state into the static steerval1. The fixture puts a wheel with its image on one object
// and the controls on another, joined only through sc. Both results are static, so a test sets a
// known value first or drives a frame before it reads them.
class BikeControllerTest : public EngineTest {
 protected:
  BikeControllerTest() {
    SceneObject& w = scene().createObject("BikeWheel");
    w.addComponent<RectTransform>();
    wheel = &w.addComponent<game::Steering_Script>();
    wheel->UI_Element = &w.addComponent<Image>();
    controls = &scene().createObject("BikeControls").addComponent<BikeController>();
    controls->sc = wheel;
  }
  game::Steering_Script* wheel = nullptr;
  BikeController* controls = nullptr;
};

TEST_F(BikeControllerTest, RaceAndReverseButtonsWriteTheThrottle) {
  struct Case {
    void (*handler)(BikeController&);
    int raceval1;
  } cases[] = {
      {[](BikeController& b) { b.racebtndown(); }, 1},
      {[](BikeController& b) { b.racebtnup(); }, 0},
      {[](BikeController& b) { b.reversebtndown(); }, -1},
      {[](BikeController& b) { b.reversebtnup(); }, 0},
  };
  for (const Case& c : cases) {
    // No handler writes 7, so a release case that expects 0 cannot pass on a value left by the
    // case before.
    BikeController::raceval1 = 7;
    c.handler(*controls);
    EXPECT_EQ(BikeController::raceval1, c.raceval1);
  }
}

TEST_F(BikeControllerTest, PublishesItsWheelEveryFrame) {
  frames(1);
  wheel->wheelBeingHeld = true;
  wheel->wheelAngle = 10;
  frames(1);
  // The published value is a share of the turn, not the angle: 10 gives 0.25 with the wheel's
  // default settings.
  EXPECT_FLOAT_EQ(BikeController::steerval1, 0.25f);
}

TEST_F(BikeControllerTest, WithoutAWheelTheFrameIsLoggedAndTheValueStays) {
  controls->sc = nullptr;
  BikeController::steerval1 = 0.5f;
  // The null wheel fails only inside the controls' own update: the frame still completes and the
  // static keeps its 0.5.
  frames(1);
  EXPECT_FLOAT_EQ(BikeController::steerval1, 0.5f);
  EXPECT_TRUE(Log::contains("BikeController.Update on BikeControls"));
}

}  // namespace
}  // namespace shift::testing

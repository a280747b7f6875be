// The mode's small screen behaviours: the precision aim, the mode's menu buttons and the throttle
// stick (ModifiedJoystick).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/submarine/MainMenu.h"
#include "game/submarine/ModifiedJoystick.h"
#include "game/submarine/PrecisionController.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/services/Application.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Checks three small components by calling their public methods as buttons and touches would, then
// reading back the camera, log, input axis or transform they act on. References and options are
// set before the first frame, because the components take up their starting state then. Input axes
// and the headless flag are static and outlive a test, so the tests that touch them put them back.
class PrecisionControllerTest : public EngineTest {};

TEST_F(PrecisionControllerTest, EachSwitchTogglesTheZoomAndTheSight) {
  Camera& cam = scene().createObject("Camera").addComponent<Camera>();
  Image& sight = scene().createObject("Sight").addComponent<Image>();
  auto& aim = scene().createObject("Aim").addComponent<game::PrecisionController>();
  aim.playerCamera = &cam;
  aim.rearSightImage = &sight;
  frames(1);
  EXPECT_FALSE(sight.enabled()) << "normal aim at the start";
  // Two full rounds, so that returning to precision aim is covered as well as leaving it.
  const struct {
    float fov;
    bool sight;
  } steps[] = {{15, true}, {60, false}, {15, true}, {60, false}};
  for (const auto& s : steps) {
    aim.SwitchAimMode();
    EXPECT_EQ(cam.fieldOfView, s.fov);
    EXPECT_EQ(sight.enabled(), s.sight);
    EXPECT_EQ(aim.isPrecisionMode, s.sight);
  }
}

class MainMenuTest : public EngineTest {};

TEST_F(MainMenuTest, ButtonsAskForTheirScenesAndOnlySafeAddressesOpen) {
  auto& menu = scene().createObject("Menu").addComponent<game::MainMenu>();
  menu.PlayGame();
  // A scene request is recognised by its log line; the test does not wait for a scene to load.
  EXPECT_TRUE(Log::contains("Scene 'Submarine'"));
  menu.BackToMain();
  EXPECT_TRUE(Log::contains("Scene 'MainMenu'"));
  // Saved because the flag is shared by the whole process and later tests read the same one.
  const bool wasHeadless = Application::headless();
  Application::setHeadless(true);
  menu.storePageURL = "file:///etc/passwd";
  menu.FeedBack();
  EXPECT_TRUE(Log::contains("not an http or https address"));
  Application::setHeadless(wasHeadless);
}

class ModifiedJoystickTest : public EngineTest {};

TEST_F(ModifiedJoystickTest, TheKnobFollowsTheFingerWithinItsRangeAndSpringsBack) {
  // Clears axes that an earlier test may have left registered under the same names.
  Input::reset();
  SceneObject& knob = scene().createObject("Throttle");
  knob.transform().setPosition({100, 200, 0});
  auto& stick = knob.addComponent<game::ModifiedJoystick>();
  // Must be set before the first frame, as the axes in use are registered from it.
  stick.axesToUse = game::ModifiedJoystick::AxisOption::OnlyVertical;
  stick.verticalAxisName = "Throttle";
  frames(1);
  struct Case {
    Vec2 finger;
    float value;
    Vec3 knobAt;
  };
  // The value is the vertical distance from the rest height of 200 divided by a range of 100: 250
  // gives 0.5, while 500 is held at 300 and gives 1.
  const Case cases[] = {
      {{100, 250}, 0.5f, {100, 250, 0}},
      {{160, 250}, 0.5f, {100, 250, 0}},   // sideways is not in use
      {{100, 500}, 1, {100, 300, 0}},      // held to the range
      {{100, 100}, -1, {100, 100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finger.y);
    stick.OnDrag(c.finger);
    EXPECT_NEAR(Input::getAxisRaw("Throttle"), c.value, 1e-4f);
    EXPECT_NEAR(glm::distance(knob.transform().position(), c.knobAt), 0, 1e-3f);
  }
  stick.OnPointerUp();
  EXPECT_EQ(Input::getAxisRaw("Throttle"), 0);
  // Compared exactly, since the knob returns to its remembered rest position and not to a computed
  // one.
  EXPECT_EQ(knob.transform().position(), Vec3(100, 200, 0));
  EXPECT_EQ(Input::findVirtualAxis("Horizontal"), nullptr) << "only the axis in use is registered";
  knob.setActive(false);
  EXPECT_EQ(Input::findVirtualAxis("Throttle"), nullptr) << "disabled: unregistered";
  Input::reset();
}

}  // namespace
}  // namespace shift::testing

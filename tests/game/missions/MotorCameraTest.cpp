// The chase camera of the keyboard-ridden motorcycle: field of view by speed, the fixed mounts
// on C, the swing round while reversing, the pull-in in front of walls, and the help box.
#include "game/missions/MotorCamera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/missions/MotorbikeStandIns.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gui.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::MotorCamera;

// The bike rests at the origin, while the camera object stays inactive so that a test can set
// mounts, target or heading before start() wakes it.
class MotorCameraTest : public PhysicsTest {
 protected:
  MotorCameraTest() {
    SceneObject& b = scene().createObject("Bike");
    bike = &b.addComponent<StandInMotorcycle>();
    SceneObject& c = inactive("Camera");
    camera = &c.addComponent<Camera>();
    cam = &c.addComponent<MotorCamera>();
    cam->target = &b;
  }
  void start() {
    cam->object().setActive(true);
    frames(1);
  }
  // One frame down and one frame up, so two taps in a row count as two separate presses.
  void tap(KeyCode k) {
    InputFeed::key(k, true);
    frames(1);
    InputFeed::key(k, false);
    frames(1);
  }
  // Where the chase view puts the camera with the bike at rest at `at`, heading `yaw`, settled.
  Vec3 chasePlace(Vec3 at, float yaw, float reach = 5) {
    // Pitched by 20 degrees about a look point 5 above the bike. At the origin with yaw 0 and
    // reach 5, back is about (0, 0.34, -0.94), which puts the camera near (0, 6.71, -4.70).
    const Vec3 back = math::euler(20, yaw, 0) * Vec3(0, 0, -1);
    return at + Vec3(0, 5, 0) + back * reach;
  }
  StandInMotorcycle* bike = nullptr;
  Camera* camera = nullptr;
  MotorCamera* cam = nullptr;
};

// The angle is 60 plus a twentieth of the speed, capped at 75: 100 gives 60 + 5 = 65, 299 gives
// 74.95, and from 300 on it stays at 75. The camera's own value and the static function must
// agree.
TEST_F(MotorCameraTest, FieldOfViewWidensWithSpeedBetweenSixtyAndSeventyFive) {
  start();
  struct Case {
    float speed, fov;
  } cases[] = {{0, 60}, {1, 60.05f}, {100, 65}, {299, 74.95f}, {300, 75}, {450, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    bike->read(c.speed, 1);
    frames(1);
    EXPECT_NEAR(camera->fieldOfView, c.fov, 1e-4f);
    EXPECT_NEAR(MotorCamera::fieldOfViewAt(c.speed), c.fov, 1e-4f);
  }
}

// Switch 0 is the chase view and 1 to n are the mounts in list order, so with two mounts the third
// press wraps round to 0.
TEST_F(MotorCameraTest, CStepsThroughTheMountsAndBackToTheChaseView) {
  SceneObject& m0 = scene().createObject("Mount0");
  m0.transform().setPositionAndRotation({10, 2, 0}, math::euler(0, 90, 0));
  SceneObject& m1 = scene().createObject("Mount1");
  m1.transform().setPositionAndRotation({-3, 1, 7}, math::euler(10, 180, 0));
  cam->cameraSwitchView = {&m0, &m1};
  start();
  frames(120);  // settled behind the bike
  struct Case {
    int view;
    Vec3 place;
  } cases[] = {{1, {10, 2, 0}}, {2, {-3, 1, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    tap(KeyCode::C);
    EXPECT_EQ(cam->Switch, c.view);
    // A mount's position is taken over at once, within the two frames of the tap; only the
    // rotation takes longer.
    EXPECT_LT(glm::distance(cam->transform().position(), c.place), 1e-3f);
  }
  // The third press: the chase view again, computed in the same frame (pitched, 5 from the look point).
  tap(KeyCode::C);
  EXPECT_EQ(cam->Switch, 0);
  // Only the distance and the pitch are checked at this moment; the full place, heading included,
  // is compared after the 120 frames below.
  EXPECT_NEAR(glm::distance(cam->transform().position(), Vec3(0, 5, 0)), 5, 1e-3f);
  EXPECT_NEAR(math::eulerAngles(cam->transform().rotation()).x, 20, 1e-2f);
  frames(120);
  EXPECT_LT(glm::distance(cam->transform().position(), chasePlace({0, 0, 0}, 0)), 0.02f);
  // The mount's rotation is eased into: a tenth of the way per 1/100 s, all the way in time.
  tap(KeyCode::C);
  // At 60 frames a second this is about 100 easing steps, which leave 0.9 to the power of 100, or
  // some 0.003 percent, of the turn, far below the half degree allowed.
  frames(60);
  EXPECT_LT(math::angle(cam->transform().rotation(), m0.transform().rotation()), 0.5f);
}

// With an empty list the first step is already past the end, so Switch returns to 0 on each press.
TEST_F(MotorCameraTest, WithoutMountsEveryCPressStaysOnTheChaseView) {
  start();
  for (int press = 0; press < 3; ++press) {
    tap(KeyCode::C);
    EXPECT_EQ(cam->Switch, 0) << press;
  }
}

TEST_F(MotorCameraTest, TheGamepadsNorthButtonChangesTheViewOncePerPress) {
  SceneObject& m0 = scene().createObject("Mount0");
  cam->cameraSwitchView = {&m0};
  start();
  InputFeed::setGamepadConnected(true);
  InputFeed::setGamepadButton(GamepadButton::North, true);
  frames(5);  // held: one step only
  EXPECT_EQ(cam->Switch, 1);
  InputFeed::setGamepadButton(GamepadButton::North, false);
  // A frame with the button up is needed before the next press counts as new. With one mount that
  // press leads from 1 back to 0.
  frames(1);
  InputFeed::setGamepadButton(GamepadButton::North, true);
  frames(1);
  EXPECT_EQ(cam->Switch, 0);
}

TEST_F(MotorCameraTest, TheChaseViewSwingsRoundOnlyWhileBackingUpFasterThanTwo) {
  // A heading other than 0 shows that the swing is added to the bike's own yaw: behind is 30, and
  // facing the front is 30 + 180 = 210.
  bike->transform().setRotation(math::euler(0, 30, 0));
  start();
  struct Case {
    const char* what;
    float speed;
    int gear;
    float backAngle;
  } cases[] = {
      {"reversing at 2 exactly stays behind", 2, 0, 0},
      {"reversing just above 2 faces the front", 2.1f, 0, 180},
      {"a forward gear at speed stays behind", 40, 3, 0},
      {"gear 0 at rest stays behind", 0, 0, 0},
  };
  // The cases run on one camera in this order, so the third also proves that the view swings back
  // after reversing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bike->read(c.speed, c.gear);
    frames(180);  // three seconds: settled
    EXPECT_EQ(cam->backAngle, c.backAngle);
    const Vec3 e = math::eulerAngles(cam->transform().rotation());
    EXPECT_NEAR(e.x, 20, 1e-2f);  // fixed pitch, never a roll
    // Angles above 180 are folded to negative ones, so a tiny roll reported as 359.99 counts as
    // -0.01 and not as a full turn.
    EXPECT_NEAR(std::fabs(e.z > 180 ? e.z - 360 : e.z), 0, 1e-2f);
    EXPECT_NEAR(math::deltaAngle(e.y, 30 + c.backAngle), 0, 0.05f);
    EXPECT_LT(glm::distance(cam->transform().position(), chasePlace({0, 0, 0}, 30 + c.backAngle)), 0.02f);
  }
}

TEST_F(MotorCameraTest, AMaskedWallPullsTheCameraInAndTheDefaultMaskNever) {
  // A wall 2 units behind the look point (0, 5, 0), across the line to the camera.
  SceneObject& wall = inactive("Wall");
  wall.setLayer(8);
  // The wall's centre is 2.05 along the camera line and it is 0.1 thick. Tilted by the same 20
  // degrees it lies square to the line, so its near face is at 2.05 - 0.05 = 2, the reach expected
  // below.
  wall.transform().setPosition(chasePlace({0, 0, 0}, 0, 2.05f));
  wall.transform().setRotation(math::euler(20, 0, 0));
  wall.addComponent<BoxCollider>().size = {6, 6, 0.1f};
  wall.setActive(true);
  struct Case {
    const char* what;
    int mask;
    float reach;
  } cases[] = {
      {"no layers: the wall is ignored", 0, 5},
      {"another layer: ignored", 1 << 3, 5},
      {"the wall's layer: in front of it", 1 << 8, 2},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The mask holds one bit per layer, so layer 8 is matched by 1 << 8 and not by 1 << 3. It is
    // changed while the camera runs and must take effect within two frames.
    cam->lineOfSightMask = c.mask;
    frames(2);
    const float reach = glm::distance(cam->transform().position(), Vec3(0, 5, 0));
    EXPECT_NEAR(reach, c.reach, 0.01f);
  }
}

TEST_F(MotorCameraTest, TheHelpBoxNamesTheKeysAtItsPlaces) {
  start();
  const auto cmds = Gui::commands();
  struct Case {
    Rect rect;
    const char* text;
  } cases[] = {
      {{5, 5, 260, 250}, ""},
      {{10, 10, 200, 50}, "Kavrel"},
      {{10, 50, 200, 50}, "C key to change camera"},
      {{10, 80, 200, 50}, "SPACE key to handbrake"},
      {{10, 100, 250, 50}, "ARROWS keys or WASD keys to ride the motor"},
      {{10, 150, 200, 50}, "R key to Rest Scene"},
      {{10, 180, 200, 50}, "Holding shift at low speed could lift the wheels off the ground "},
  };
  // Stops the test on a different count, because the loop runs over the drawn commands and would
  // otherwise index past the table.
  ASSERT_EQ(cmds.size(), std::size(cases));
  // The table is in drawing order: the background box comes first, then the labels on top of it.
  for (size_t i = 0; i < cmds.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    EXPECT_EQ(cmds[i].kind, i == 0 ? GuiCommand::Kind::Box : GuiCommand::Kind::Label);
    EXPECT_EQ(cmds[i].text, cases[i].text);
    EXPECT_EQ(cmds[i].rect.x, cases[i].rect.x);
    EXPECT_EQ(cmds[i].rect.y, cases[i].rect.y);
    EXPECT_EQ(cmds[i].rect.width, cases[i].rect.width);
    EXPECT_EQ(cmds[i].rect.height, cases[i].rect.height);
  }
}

TEST_F(MotorCameraTest, ATargetWithoutAMotorcycleIsLoggedAndTheCameraStays) {
  SceneObject& post = scene().createObject("Post");
  // The post carries no motorcycle component. The frame run by start() reaches Update, which must
  // log the fault under the class, the method and the camera object's name.
  cam->target = &post;
  start();
  EXPECT_TRUE(Log::contains("MotorCamera.Update on Camera"));
}

}  // namespace
}  // namespace shift::testing

// The motorcycle's instrument display: the dial and its needle in the bottom-right corner, the
// gear indicator and the speed, read from the bike at every draw.
#include "game/missions/MotorGUI.h"

#include <gtest/gtest.h>

#include "game/missions/MotorbikeStandIns.h"
#include "platform/input/Screen.h"
#include "platform/ui/Gui.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::MotorGUI;

// The display sits on the bike's own object and is given no link to it, so it has to find the
// motorcycle there.
class MotorGUITest : public EngineTest {
 protected:
  MotorGUITest() {
    SceneObject& b = scene().createObject("Bike");
    bike = &b.addComponent<StandInMotorcycle>();
    gui = &b.addComponent<MotorGUI>();
    gui->tachoMeter = "MotorTachoMeter";
    gui->arrow = "MotorArrow";
  }
  // The display's commands of the last frame: dial, needle, gear, speed.
  const GuiCommand& command(int i) { return Gui::commands()[static_cast<size_t>(i)]; }
  StandInMotorcycle* bike = nullptr;
  MotorGUI* gui = nullptr;
};

// Speed is decided before gear: up to and including 1 the text is a white N whatever the gear.
// Above that, gear 0 gives R and other gears their number.
TEST_F(MotorGUITest, TheGearReadsNUpToOneKmhThenRedROrTheGreenGear) {
  const Color white{1, 1, 1, 1}, green{0, 1, 0, 1}, red{1, 0, 0, 1};
  struct Case {
    const char* what;
    float speed;
    int gear;
    const char* text;
    Color color;
  } cases[] = {
      {"at rest", 0, 1, "N", white},
      {"speed 1 exactly in gear 2", 1, 2, "N", white},
      {"speed 1 exactly in gear 0", 1, 0, "N", white},
      {"just above 1 in gear 0", 1.001f, 0, "R", red},
      {"just above 1 in gear 2", 1.001f, 2, "2", green},
      {"gear 6 at speed", 140, 6, "6", green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bike->read(c.speed, c.gear, 2000);
    frames(1);
    EXPECT_EQ(command(2).text, c.text);
    EXPECT_EQ(command(2).color, c.color);
    // The field keeps the bike's gear even while N is shown, for example 2 at speed 1.
    EXPECT_EQ(gui->gearst, c.gear);
  }
}

// The angle is rpm / 20 - 175, held between -180 and 90. So 1000 gives 50 - 175 = -125, and 9000
// would give 275 but stops at 90. The lower stop lies 5 degrees below the rest position: -200
// would give -185 and stops at -180.
TEST_F(MotorGUITest, TheNeedleTurnsWithTheEngineSpeedBetweenItsStops) {
  struct Case {
    float rpm, angle;
  } cases[] = {{0, -175}, {1000, -125}, {3500, 0}, {5299, 89.95f}, {5300, 90}, {9000, 90}, {-200, -180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpm);
    bike->read(30, 2, c.rpm);
    frames(1);
    EXPECT_NEAR(gui->thisAngle, c.angle, 1e-3f);
    EXPECT_NEAR(MotorGUI::needleAngle(c.rpm), c.angle, 1e-3f);
    // The needle alone turns, about the dial's centre; the dial and the texts stay upright.
    const Vec2 centre{1280 - 260 + 141, 720 - 260 + 141};
    const auto corners = command(1).screenCorners();
    // The midpoint of two opposite corners is the centre of the rectangle at any rotation, so it
    // moves only if the pivot is wrong.
    const Vec2 mid = (corners[0] + corners[2]) * 0.5f;
    EXPECT_NEAR(mid.x, centre.x, 1e-2f);
    EXPECT_NEAR(mid.y, centre.y, 1e-2f);
    EXPECT_EQ(command(0).matrix, glm::mat3(1));
    // The speed is drawn after the needle, so an identity matrix here shows that the needle's
    // rotation was undone.
    EXPECT_EQ(command(3).matrix, glm::mat3(1));
  }
}

TEST_F(MotorGUITest, TheDisplaySitsInTheBottomRightCornerAtItsPlaces) {
  bike->read(42.9f, 3, 4000);
  for (Vec2 size : {Vec2{1280, 720}, Vec2{800, 600}}) {
    SCOPED_TRACE(size.x);
    // The corner must follow the size in force at the draw: (1020, 460) on the first screen and
    // (540, 340) on the second.
    Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
    frames(1);
    ASSERT_EQ(Gui::commands().size(), 4u);
    const Vec2 corner{size.x - 260, size.y - 260};
    struct Case {
      GuiCommand::Kind kind;
      Rect rect;
      const char* text;
    } cases[] = {
        {GuiCommand::Kind::ImageLabel, {16, 16, 250, 250}, ""},
        {GuiCommand::Kind::Texture, {16, 16, 250, 250}, ""},
        {GuiCommand::Kind::Label, {175, 175, 250, 250}, "3"},
        {GuiCommand::Kind::Label, {110, 120, 100, 30}, "42 KM/H"},
    };
    for (int i = 0; i < 4; ++i) {
      const GuiCommand& cmd = command(i);
      EXPECT_EQ(cmd.kind, cases[i].kind) << i;
      EXPECT_EQ(cmd.rect.x, corner.x + cases[i].rect.x) << i;
      EXPECT_EQ(cmd.rect.y, corner.y + cases[i].rect.y) << i;
      EXPECT_EQ(cmd.rect.width, cases[i].rect.width) << i;
      EXPECT_EQ(cmd.rect.height, cases[i].rect.height) << i;
      // The first two commands are pictures, so only the labels have their text compared.
      if (i >= 2) {
        EXPECT_EQ(cmd.text, cases[i].text) << i;
      }
    }
    EXPECT_EQ(command(0).texture, "MotorTachoMeter");
    EXPECT_EQ(command(1).texture, "MotorArrow");
    // The extra parentheses keep the preprocessor from splitting the braced colour at its commas
    // into several macro arguments.
    EXPECT_EQ(command(3).color, (Color{1, 1, 0, 1}));  // yellow
  }
}

// The fraction is dropped and not rounded: 42.999 reads 42, where rounding would give 43.
TEST_F(MotorGUITest, TheSpeedIsCutToWholeKmh) {
  struct Case {
    float speed;
    const char* text;
  } cases[] = {{0, "0 KM/H"}, {0.99f, "0 KM/H"}, {42.999f, "42 KM/H"}, {180, "180 KM/H"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bike->read(c.speed, 1);
    frames(1);
    EXPECT_EQ(command(3).text, c.text);
  }
}

}  // namespace
}  // namespace shift::testing

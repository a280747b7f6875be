/*
 * Tests drawing code that runs anew each frame and leaves a list of commands behind. A small dial
 * component issues its calls in OnGUI, the fixture puts it in the scene, and the tests run frames
 * and read the list by index. Positions inside a group are relative to its corner, with y pointing
 * down, while pointer input uses screen points with y up. The last test steers the frame by hand
 * to leave groups unbalanced.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Gui.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Draws a dial display in the bottom-right corner, the way an instrument display does.
class DialDisplay : public Behaviour {
  SHIFT_CLASS(DialDisplay, Behaviour)

 public:
  float needle = 90;
  const GuiSkin* skin = nullptr;
  bool clicked = false;
  // Issues four commands in a fixed order: dial image 0, needle 1, gear text 2, button 3. The
  // tests read them by these indices, so adding or moving a call here means changing the tests.
  void OnGUI() override {
    Gui::setSkin(skin);
    // On a 1280 by 720 screen the group's corner is at {1020, 460}. Its 800 by 600 reach past the
    // screen's edge on purpose of the clip test, which expects only 260 by 260 to remain.
    Gui::beginGroup({static_cast<float>(Screen::width()) - 260, static_cast<float>(Screen::height()) - 260, 800, 600});
    Gui::labelImage({16, 16, 250, 250}, "tacho");
    // Keeps the matrix from before the turn, so that only the needle is rotated; the text after it
    // must come out with the identity matrix.
    glm::mat3 saved = Gui::matrix();
    // 141 is 16 + 125, the middle of the 250 wide texture, so the needle turns about its own
    // centre.
    Gui::rotateAroundPivot(needle, {141, 141});
    Gui::drawTexture({16, 16, 250, 250}, "arrow");
    Gui::setMatrix(saved);
    Gui::setColor({0, 1, 0, 1});
    Gui::label({175, 175, 250, 250}, "2");
    Gui::endGroup();
    Gui::setColor({1, 1, 1, 1});
    // The call stands before "||" so that it runs every frame; the other way round, a click
    // already recorded would skip it and the button would vanish from the list. The result stays
    // true until a test clears it.
    clicked = Gui::button({0, 0, 100, 40}, "Restart") || clicked;
  }
};
SHIFT_REGISTER(DialDisplay) {}

class GuiTest : public EngineTest {
 protected:
  GuiTest() { display = &scene().createObject("Bike").addComponent<DialDisplay>(); }
  DialDisplay* display = nullptr;
};

void expectNear(Vec2 a, Vec2 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

// The group's corner is added to each rectangle: 1020 + 16 = 1036 and 460 + 16 = 476. The button
// comes after endGroup and so has the whole screen as its clip.
TEST_F(GuiTest, EachFrameOnGuiCallsBecomeADrawListInGroupSpace) {
  frames(3);  // the list is rebuilt every frame, not added to
  auto cmds = Gui::commands();
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].kind, GuiCommand::Kind::ImageLabel);
  EXPECT_EQ(cmds[0].texture, "tacho");
  EXPECT_EQ(cmds[0].rect, (Rect{1036, 476, 250, 250}));
  // The group clips to the screen: it starts 260 px from the bottom-right corner.
  EXPECT_EQ(cmds[0].clip, (Rect{1020, 460, 260, 260}));
  EXPECT_EQ(cmds[2].text, "2");
  EXPECT_EQ(cmds[2].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(cmds[2].textColor, (Color{0, 1, 0, 1}));
  EXPECT_EQ(cmds[2].matrix, glm::mat3(1));
  EXPECT_EQ(cmds[3].kind, GuiCommand::Kind::Button);
  EXPECT_EQ(cmds[3].clip, (Rect{0, 0, 1280, 720}));
}

TEST_F(GuiTest, TheNeedleTurnsClockwiseAboutThePivotInGroupCoordinates) {
  // The pivot {141, 141} in screen coordinates, {1161, 601}. The unturned corner lies 125 left of
  // it and 125 above; a clockwise quarter turn takes it to the upper right, so x becomes pivot.x +
  // 125 and y stays.
  const Vec2 pivot{1020 + 141, 460 + 141};
  struct Case {
    float angle;
    Vec2 topLeft;  // where the needle rectangle's top-left corner lands on screen
  } cases[] = {
      {0, {1036, 476}},
      {90, {pivot.x + 125, pivot.y - 125}},
      {180, {pivot.x + 125, pivot.y + 125}},
      {-90, {pivot.x - 125, pivot.y + 125}},
  };
  for (const Case& c : cases) {
    display->needle = c.angle;
    frames(1);
    const GuiCommand& needle = Gui::commands()[1];
    EXPECT_EQ(needle.texture, "arrow");
    expectNear(needle.screenCorners()[0], c.topLeft, std::to_string(c.angle));
    // The pivot itself stays put.
    glm::vec3 p = needle.matrix * glm::vec3(pivot, 1);
    expectNear({p.x, p.y}, pivot, std::to_string(c.angle));
  }
}

TEST_F(GuiTest, TheSkinStylesWhatIsDrawnAfterItIsSet) {
  auto& skin = scene().createObject("Skin").addComponent<GuiSkin>();
  skin.font = "DejaVuSansMono";
  skin.fontSize = 20;
  skin.labelText = {1, 1, 0, 1};
  display->skin = &skin;
  frames(1);
  EXPECT_EQ(Gui::commands()[2].font, "DejaVuSansMono");
  EXPECT_EQ(Gui::commands()[2].fontSize, 20);
  // The skin's text colour is multiplied by the current one: {1, 1, 0} times {0, 1, 0} gives {0,
  // 1, 0}.
  EXPECT_EQ(Gui::commands()[2].textColor, (Color{0, 1, 0, 1}));  // yellow tinted by green
  display->skin = nullptr;
  frames(1);
  EXPECT_EQ(Gui::commands()[2].fontSize, GuiSkin::defaultSkin().fontSize);
}

// The button covers GUI y 0 to 40, which is 680 to 720 in screen points. The second case lets go
// outside it and the third presses outside it, so neither counts.
TEST_F(GuiTest, AButtonReportsAClickThatStartsAndEndsOnIt) {
  struct Case {
    Vec2 down, up;  // screen points, y up
    bool clicked;
  } cases[] = {{{50, 700}, {60, 705}, true}, {{50, 700}, {300, 700}, false}, {{50, 500}, {50, 700}, false}};
  for (const Case& c : cases) {
    // The component holds on to a click once seen, so the flag must be cleared or the first case
    // would decide the rest.
    display->clicked = false;
    InputFeed::pointerDown(0, c.down.x, c.down.y);
    frames(1);
    InputFeed::pointerUp(0, c.up.x, c.up.y);
    frames(1);
    EXPECT_EQ(display->clicked, c.clicked) << c.up.x << "," << c.up.y;
  }
}

TEST_F(GuiTest, UnbalancedGroupsAreLoggedAndDoNotLeakIntoTheNextFrame) {
  Gui::beginFrame();
  Gui::endGroup();
  EXPECT_TRUE(Log::contains("endGroup without a matching beginGroup"));
  Gui::beginGroup({10, 10, 50, 50});
  Gui::endFrame();
  EXPECT_TRUE(Log::contains("1 group(s) left open"));
  Gui::beginFrame();
  Gui::label({0, 0, 10, 10}, "x");
  // Had the open group survived, its offset would have moved this rectangle to {10, 10}.
  EXPECT_EQ(Gui::commands()[0].rect, (Rect{0, 0, 10, 10}));
}

}  // namespace
}  // namespace shift::testing

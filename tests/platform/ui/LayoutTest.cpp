/*
 * Checks where interface rectangles land on screen, in what order they are drawn and how text is
 * broken into lines. A rectangle comes from its anchors, pivot, size and position within its
 * parent, scaled from a 1280 by 720 reference to the actual screen. The tests set those fields,
 * then compare corners or screen rectangles with numbers worked out by hand. The draw list has to
 * be refreshed after each change before it is read. Line breaking is tested without a scene, using
 * a made-up character width.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Leaves z out of the comparison; only the place on screen counts.
void expectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

// At 2560 by 1440 all lengths double: the centre moves by 2 * 10 to x 1300, and half of 2 * 100 on
// either side gives 1200 to 1400. In the stretched case the size is added to the anchors' span, so
// -20 leaves 1260 of 1280, from 10 to 1270.
TEST_F(UiTest, RectanglesLandOnScreenPixelsForAnyScreenSize) {
  struct Case {
    const char* name;
    int screenW, screenH;
    Vec2 anchorMin, anchorMax, pivot, size, position;
    Vec3 bottomLeft, topRight;
  } cases[] = {
      {"centred", 1280, 720, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {590, 335, 0}, {690, 385, 0}},
      {"bottom-left corner, pivot at its corner", 1280, 720, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20},
       {10, 20, 0}, {210, 120, 0}},
      {"top-right anchor, pivot top-right", 1280, 720, {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-5, -5},
       {1175, 615, 0}, {1275, 715, 0}},
      {"stretched across the width", 1280, 720, {0, 0}, {1, 0}, {0.5f, 0}, {-20, 40}, {0, 0}, {10, 0, 0}, {1270, 40, 0}},
      {"twice the reference size scales by two", 2560, 1440, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50},
       {10, 0}, {1200, 670, 0}, {1400, 770, 0}},
      {"a wider screen keeps the height match", 1920, 720, {1, 0}, {1, 0}, {1, 0}, {100, 100}, {0, 0},
       {1820, 0, 0}, {1920, 100, 0}},
      // 800 / 1280 is less than 600 / 720: the width decides, so a layout made for 1280 stays whole.
      {"a narrower screen shrinks to fit its width", 800, 600, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
       {1280, 100}, {0, 0}, {0, 268.75f, 0}, {800, 331.25f, 0}},
  };
  for (const Case& c : cases) {
    Screen::setSize(c.screenW, c.screenH);
    SceneObject& o = element(c.name, canvas->object(), c.position, c.size);
    auto* rt = o.getComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    // The corners run bottom-left, top-left, top-right, bottom-right. Code that picks them by
    // index relies on this order.
    auto corners = rt->worldCorners();
    expectNear(corners[0], c.bottomLeft, c.name);
    expectNear(corners[2], c.topRight, c.name);
    expectNear(corners[1], {c.bottomLeft.x, c.topRight.y, 0}, c.name);
    expectNear(corners[3], {c.topRight.x, c.bottomLeft.y, 0}, c.name);
    EXPECT_EQ(RectTransform::worldToScreenPoint(corners[2]), Vec2(corners[2]));
  }
}

// The panel's centre is at {740, 360}, so it spans x 540 to 940 and y 260 to 460. The bar takes
// its full width and hangs from the top edge, which puts its lower side at 450.
TEST_F(UiTest, NestedRectanglesFollowTheirParentAndTheTransformStaysInStep) {
  SceneObject& panel = element("Panel", canvas->object(), {100, 0}, {400, 200});
  SceneObject& bar = element("Bar", panel, {0, 0}, {0, 10});
  auto* rt = bar.getComponent<RectTransform>();
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0, 1};
  Rect r = rt->screenRect();
  EXPECT_EQ(r, (Rect{540, 450, 400, 10}));
  // Moving the Transform (as a behaviour sliding a bar fill does) moves the rectangle with it.
  rt->updateLayout();
  Vec3 p = bar.transform().localPosition();
  bar.transform().setLocalPosition(p + Vec3{0, -30, 0});
  EXPECT_EQ(rt->screenRect(), (Rect{540, 420, 400, 10}));
  EXPECT_EQ(rt->anchoredPosition, Vec2(0, -30));
  // The local position counts from the panel's centre to the bar's pivot, its top-left corner: 740
  // - 200 = 540 and 360 + 80 = 440, less the height of 10 gives 430.
  rt->setLocalPosition({-200, 80, 0});
  EXPECT_EQ(rt->screenRect(), (Rect{540, 430, 400, 10}));
}

// Both points are 80 from the centre, one to the right and one above. The rectangle reaches 100
// along its length but only 10 across, so a quarter turn swaps which of them is inside.
TEST_F(UiTest, ATurnedRectangleIsHitWhereItIsDrawn) {
  SceneObject& o = image("Wheel", canvas->object(), {0, 0}, {200, 20}).object();
  auto* rt = o.getComponent<RectTransform>();
  EXPECT_TRUE(rt->containsScreenPoint({720, 360}));
  EXPECT_FALSE(rt->containsScreenPoint({640, 440}));
  o.transform().setLocalEulerAngles({0, 0, -90});
  EXPECT_FALSE(rt->containsScreenPoint({720, 360}));
  EXPECT_TRUE(rt->containsScreenPoint({640, 440}));
  // The centre from the corners, as the steering wheel computes it, is the pivot.
  auto c = rt->worldCorners();
  // After the turn these two are no longer the lower left and upper right: they are {630, 460} and
  // {650, 260}, and h is -200. The centre still comes out right, since opposite corners always
  // have it midway: 630 + 10 = 640 and 260 + 100 = 360.
  Vec2 bl = RectTransform::worldToScreenPoint(c[0]), tr = RectTransform::worldToScreenPoint(c[2]);
  float w = tr.x - bl.x, h = tr.y - bl.y;
  EXPECT_NEAR(bl.x + w * 0.5f, 640, 1e-3f);
  EXPECT_NEAR(tr.y - h * 0.5f, 360, 1e-3f);
}

TEST_F(UiTest, TheDrawListFollowsSortingOrderHierarchyLayerSwitchesAndGroupOpacity) {
  Image& back = image("Back", canvas->object(), {0, 0}, {10, 10});
  Image& front = image("Front", canvas->object(), {0, 0}, {10, 10});
  Canvas& controls = addCanvas("CarControls", 0);
  Image& pedal = image("Pedal", controls.object(), {0, 0}, {10, 10});
  pedal.color = {1, 0.5f, 1, 0.8f};
  // The group's opacity multiplies the pedal's own alpha, 0.8 * 0.5 = 0.4. The test reads it from
  // the draw list's entry, not from the Image's color field.
  controls.object().addComponent<CanvasGroup>().setAlpha(0.5f);
  UiSystem& ui = *scene().system<UiSystem>();
  // Refreshes before reading, as the changes below reach the list only when it is rebuilt.
  auto order = [&] {
    ui.refresh();
    std::vector<Graphic*> out;
    for (const UiElement& e : ui.drawList()) out.push_back(e.graphic);
    return out;
  };
  EXPECT_EQ(order(), (std::vector<Graphic*>{&back, &front, &pedal}));
  EXPECT_FLOAT_EQ(ui.drawList().back().color.a, 0.4f);
  // With equal order the canvas added later is drawn later, thus on top. At -1 its pedal moves
  // behind everything on the other canvas, and at 2 in front again.
  controls.sortingOrder = -1;
  EXPECT_EQ(order(), (std::vector<Graphic*>{&pedal, &back, &front}));
  controls.sortingOrder = 2;  // in front
  EXPECT_EQ(order(), (std::vector<Graphic*>{&back, &front, &pedal}));
  controls.setEnabled(false);  // the layer as a whole
  EXPECT_EQ(order(), (std::vector<Graphic*>{&back, &front}));
  controls.setEnabled(true);
  front.setEnabled(false);
  // Switching off a component and deactivating its object both take a graphic out of the list.
  back.object().setActive(false);
  EXPECT_EQ(order(), (std::vector<Graphic*>{&pedal}));
}

}  // namespace
}  // namespace shift::testing

namespace shift::testing {
namespace {
using namespace shift::platform;

// "C key to" measures 80, and with " change" it would be 150, so the line breaks before that word
// and the space there is dropped. A word of 15 letters has no space to break at and is cut after
// 10. Empty text still gives one empty line.
TEST(TextWrap, BreaksAtNewlinesThenBetweenWordsThenInsideLongWords) {
  // Every character is 10 wide; lines hold 100.
  auto measure = [](std::string_view s) { return 10.0f * static_cast<float>(s.size()); };
  struct Case {
    const char* text;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"short", {"short"}},
      {"C key to change camera", {"C key to", "change", "camera"}},
      {"one\ntwo", {"one", "two"}},
      {"abcdefghijklmno", {"abcdefghij", "klmno"}},
      {"", {""}},
  };
  // Shared by all cases, so wrap has to replace the old content; lines left from the previous case
  // would break the exact comparison.
  std::vector<std::string_view> out;
  for (const Case& c : cases) {
    Text::wrap(c.text, 100, measure, out);
    EXPECT_EQ(out, c.lines) << c.text;
  }
}

}  // namespace
}  // namespace shift::testing

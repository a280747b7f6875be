/*
 * Checks how controls are drawn as pointers and keys act on them. The fixture builds one grey
 * button with a label; a test feeds input, runs frames and then reads the look, colour and corners
 * from the UiSystem's draw list. The probe's hit count separates a control that merely looks held
 * from one that was really clicked.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// A button at the canvas centre (screen 590..690 x 335..385) with a label inside it.
class ControlLooks : public UiTest {
 protected:
  ControlLooks() {
    Button& b = button("Ok", canvas->object(), {0, 0}, {100, 50});
    // Mid grey leaves room both ways: a pressed face must fall below 0.45 and a hovered one rise
    // above 0.55.
    b.object().getComponent<Image>()->color = Color{0.5f, 0.5f, 0.5f, 1};
    label = &element("Label", b.object(), {0, 0}, {100, 50}).addComponent<Text>();
    ok = &b;
    // The draw list is read straight away by some tests, so a frame has to run first.
    frames(1);
  }
  // Finds the entry by the graphic's address. Each call searches the list again, so call it after
  // the frame whose result is wanted; a graphic that was not drawn throws.
  const UiElement& drawn(const Graphic& g) {
    for (const UiElement& e : scene().system<UiSystem>()->drawList())
      if (e.graphic == &g) return e;
    throw std::runtime_error("not drawn");
  }
  const UiElement& face() { return drawn(*ok->object().getComponent<Image>()); }
  // Corners 1 and 2 are the two ends of a horizontal edge, so their x difference is the drawn
  // width, including any shrinking.
  float width(const UiElement& e) { return e.corners[2].x - e.corners[1].x; }

  Button* ok = nullptr;
  Text* label = nullptr;
};

TEST_F(ControlLooks, AHeldButtonDarkensAndSinksAndComesBackWhenReleased) {
  EXPECT_EQ(face().look, UiElement::Look::Normal);
  EXPECT_FLOAT_EQ(width(face()), 100);
  InputFeed::pointerDown(0, 640, 360);
  frames(1);
  EXPECT_EQ(face().look, UiElement::Look::Pressed);
  EXPECT_LT(face().color.r, 0.45f);
  EXPECT_FLOAT_EQ(face().color.a, 1);
  EXPECT_LT(width(face()), 100);
  // The label sinks with its button but keeps its colour, so it stays readable.
  EXPECT_LT(width(drawn(*label)), 100);
  EXPECT_FLOAT_EQ(drawn(*label).color.r, label->color.r);
  // Sinking keeps the centre where it was.
  EXPECT_NEAR((face().corners[0].x + face().corners[2].x) * 0.5f, 640, 1e-3f);
  InputFeed::pointerUp(0, 640, 360);
  frames(1);
  EXPECT_EQ(face().look, UiElement::Look::Normal);
  EXPECT_FLOAT_EQ(face().color.r, 0.5f);
  EXPECT_FLOAT_EQ(width(face()), 100);
  EXPECT_EQ(probe->hits, 1);
}

TEST_F(ControlLooks, OnlyAMouseAtRestOverAnInteractableControlHovers) {
  struct Case {
    const char* what;
    bool mouse;        // a mouse reported its place (else only a finger touched and left)
    Vec2 at;
    bool interactable;
    UiElement::Look look;
  } cases[] = {
      {"mouse over the button", true, {600, 350}, true, UiElement::Look::Hovered},
      {"mouse beside the button", true, {400, 350}, true, UiElement::Look::Normal},
      {"mouse over a switched-off button", true, {600, 350}, false, UiElement::Look::Normal},
      {"a finger lifted over the button", false, {600, 350}, true, UiElement::Look::Normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the pointer state left by the row before, or an old mouse position could still hover.
    Input::reset();
    ok->interactable = c.interactable;
    if (c.mouse) {
      InputFeed::mouseMove(c.at.x, c.at.y);
    } else {
      // The finger touches and leaves the same spot the mouse rows use, which shows that a
      // finger's last place does not count as hovering.
      InputFeed::pointerDown(1, c.at.x, c.at.y);
      frames(1);
      InputFeed::pointerUp(1, c.at.x, c.at.y);
    }
    frames(2);
    EXPECT_EQ(face().look, c.look);
    // hovered() must agree with the look: it is the button in the hovering row and something else
    // in the others.
    EXPECT_EQ(scene().system<UiSystem>()->hovered() == ok, c.look == UiElement::Look::Hovered);
    if (c.look == UiElement::Look::Hovered) EXPECT_GT(face().color.r, 0.55f);
    else EXPECT_FLOAT_EQ(face().color.r, 0.5f);
  }
}

TEST_F(ControlLooks, TheMouseButtonHeldDownShowsPressedNotHovered) {
  InputFeed::mouseMove(640, 360);
  frames(1);
  EXPECT_EQ(face().look, UiElement::Look::Hovered);
  // The mouse has not moved and is still over the button, so this shows that pressed wins over
  // hovered.
  InputFeed::mouseButton(0, true);
  frames(1);
  EXPECT_EQ(face().look, UiElement::Look::Pressed);
  InputFeed::mouseButton(0, false);
  frames(2);
  EXPECT_EQ(face().look, UiElement::Look::Hovered);
  EXPECT_EQ(probe->hits, 1);
}

TEST_F(ControlLooks, AControlLooksHeldWhileTheKeyOfItsActionIsHeld) {
  ok->showsAction = "fire";  // F or Left Ctrl
  for (KeyCode key : {KeyCode::F, KeyCode::LeftControl}) {
    SCOPED_TRACE(keyName(key));
    InputFeed::key(key, true);
    frames(1);
    EXPECT_EQ(face().look, UiElement::Look::Pressed);
    EXPECT_LT(width(face()), 100);
    InputFeed::key(key, false);
    frames(1);
    EXPECT_EQ(face().look, UiElement::Look::Normal);
  }
  // Another key, or a control showing no action, stays as it is.
  InputFeed::key(KeyCode::G, true);
  frames(1);
  EXPECT_EQ(face().look, UiElement::Look::Normal);
  InputFeed::key(KeyCode::G, false);
  ok->showsAction.clear();
  // The same key that darkened the button above now does nothing, since the button no longer names
  // an action.
  InputFeed::key(KeyCode::F, true);
  frames(1);
  EXPECT_EQ(face().look, UiElement::Look::Normal);
  InputFeed::key(KeyCode::F, false);
  frames(1);
  EXPECT_EQ(probe->hits, 0);  // looking held is not a click
}

TEST_F(ControlLooks, ADraggedSliderKeepsItsLook) {
  Image& bar = image("Volume", canvas->object(), {0, -200}, {200, 20});
  bar.object().addComponent<Slider>();
  // The bar sits 200 below the canvas centre, so y = 360 - 200 = 160 presses its middle.
  InputFeed::pointerDown(0, 640, 160);
  frames(1);
  const UiElement& e = drawn(bar);
  EXPECT_EQ(e.look, UiElement::Look::Normal);
  // A null control here goes with the unchanged look and full width: the held slider neither
  // darkens nor sinks.
  EXPECT_EQ(e.control, nullptr);
  EXPECT_FLOAT_EQ(width(e), 200);
  InputFeed::pointerUp(0, 640, 160);
  frames(1);
}

}  // namespace
}  // namespace shift::testing

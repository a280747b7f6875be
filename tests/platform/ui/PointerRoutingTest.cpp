/*
 * Puts synthetic fingers on small UI scenes and checks which control receives the resulting
 * events. A test builds its elements on the fixture's canvas, queues pointer input through
 * InputFeed and runs frames to have it routed. It then reads what the bindings left in the probe:
 * hits tells how many calls arrived, lastInt which binding made the last one. Input has no effect
 * on the probe until a frame runs, so each step is followed by frames(). The last test also
 * measures heap use once the scene has settled.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/input/TouchGestures.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/AllocationCounter.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

constexpr Vec2 kCentre{640, 360};

// Each case builds its scene, taps the centre and names the button that should be clicked ("" for none).
struct RoutingCase {
  const char* name;
  std::function<void(UiTest&, SceneObject& canvasObject)> arrange;
  // The buttons in the table pass 1 or 2, and a fresh probe's lastInt is 0, so 0 is free to mean
  // that nothing was clicked.
  int expectedArg;  // HitWith argument of the clicked button; 0 for no click
};

class PointerRouting : public UiTest {
 protected:
  void runCase(const RoutingCase& c) {
    // This replaces the scene and with it canvas and probe, so it must come before either is used.
    // It also sets the counts back to zero for the next row.
    freshScene();
    c.arrange(*this, canvas->object());
    tap(kCentre);
    // The exact count catches a tap that reaches two stacked buttons, which lastInt alone would
    // not show.
    EXPECT_EQ(probe->hits, c.expectedArg == 0 ? 0 : 1) << c.name;
    EXPECT_EQ(probe->lastInt, c.expectedArg) << c.name;
  }
};

TEST_F(PointerRouting, ClicksGoToTheTopmostTargetUnlessAnOverlayBlocksIt) {
  const RoutingCase cases[] = {
      {"a lone button", [](UiTest& t, SceneObject& root) { t.button("A", root, {0, 0}, {100, 100}, 1); }, 1},
      {"tap beside the button",
       [](UiTest& t, SceneObject& root) { t.button("A", root, {300, 0}, {100, 100}, 1); }, 0},
      {"the later sibling is on top",
       [](UiTest& t, SceneObject& root) {
         t.button("A", root, {0, 0}, {100, 100}, 1);
         // B spans x 600..700 and A 590..690, so x = 640 lies in both and only their order
         // decides.
         t.button("B", root, {10, 0}, {100, 100}, 2);
       },
       2},
      {"an active lock overlay blocks the button under it",
       [](UiTest& t, SceneObject& root) {
         t.button("A", root, {0, 0}, {100, 100}, 1);
         // The image has no click handler, but it still takes the hit. A is its sibling, not its
         // parent, so the click is not passed on to A.
         t.image("Lock", root, {0, 0}, {100, 100});
       },
       0},
      {"an inactive overlay lets the tap through",
       [](UiTest& t, SceneObject& root) {
         t.button("A", root, {0, 0}, {100, 100}, 1);
         t.image("Lock", root, {0, 0}, {100, 100}).object().setActive(false);
       },
       1},
      {"an overlay that is no raycast target lets the tap through",
       [](UiTest& t, SceneObject& root) {
         t.button("A", root, {0, 0}, {100, 100}, 1);
         t.image("Lock", root, {0, 0}, {100, 100}).raycastTarget = false;
       },
       1},
      {"an overlay under a group that does not block raycasts lets the tap through",
       [](UiTest& t, SceneObject& root) {
         t.button("A", root, {0, 0}, {100, 100}, 1);
         SceneObject& group = t.element("Group", root, {0, 0}, {400, 400});
         // The setting is on the parent while Lock keeps its own raycast default, so the case
         // shows that a group governs its descendants.
         group.addComponent<CanvasGroup>().blocksRaycasts = false;
         t.image("Lock", group, {0, 0}, {100, 100});
       },
       1},
      {"a canvas with a higher sorting order covers a lower one",
       [](UiTest& t, SceneObject& root) {
         t.button("A", root, {0, 0}, {100, 100}, 1);
         Canvas& front = t.addCanvas("Front", 5);
         t.button("B", front.object(), {0, 0}, {100, 100}, 2);
         // Front was added with order 5 above the root's 0. Raising the root to 9 afterwards puts
         // A back on top, so the current order must count, not the order at creation.
         root.getComponent<Canvas>()->sortingOrder = 9;
       },
       1},
      {"a disabled canvas neither blocks nor clicks",
       [](UiTest& t, SceneObject& root) {
         t.button("A", root, {0, 0}, {100, 100}, 1);
         Canvas& front = t.addCanvas("Front", 5);
         t.button("B", front.object(), {0, 0}, {100, 100}, 2);
         front.setEnabled(false);
       },
       1},
      {"a button under a non-interactable group catches the tap and ignores it",
       [](UiTest& t, SceneObject& root) {
         t.button("A", root, {0, 0}, {100, 100}, 1);
         // B stays the topmost hit although its group makes it ignore the click. The expected 0
         // shows that the tap does not fall through to A.
         t.button("B", root, {0, 0}, {100, 100}, 2).object().addComponent<CanvasGroup>().interactable = false;
       },
       0},
  };
  for (const RoutingCase& c : cases) runCase(c);
}

// Both children cover the whole button and lie above it, so the tap meets a child first and the
// click has to climb to the parent that handles it.
TEST_F(PointerRouting, AButtonsOwnChildImageAndLabelDoNotSwallowItsClick) {
  Button& b = button("Siren", canvas->object(), {0, 0}, {200, 100}, 7);
  image("Overlay", b.object(), {0, 0}, {200, 100});
  element("Label", b.object(), {0, 0}, {200, 100}).addComponent<Text>().text = "Siren";
  tap(kCentre);
  EXPECT_EQ(probe->hits, 1);
  EXPECT_EQ(probe->lastInt, 7);
}

TEST_F(PointerRouting, AClickNeedsTheReleaseOverTheSameButton) {
  button("A", canvas->object(), {0, 0}, {100, 100}, 1);
  InputFeed::pointerDown(0, 640, 360);
  frames(1);
  // x = 900 is well outside A's 590..690, so press and release end up over different targets.
  InputFeed::pointerMove(0, 900, 360);
  frames(1);
  InputFeed::pointerUp(0, 900, 360);
  frames(1);
  EXPECT_EQ(probe->hits, 0);
}

TEST_F(PointerRouting, AHeldControlReleasesWhereverTheFingerIsLifted) {
  auto& pedal = image("Race", canvas->object(), {0, 0}, {100, 100}).object().addComponent<HoldButton>();
  pedal.onPress.push_back(bind("HitWith", 1));
  // Release passes 0 after press passed 1, so lastInt tells which of the two ran last.
  pedal.onRelease.push_back(bind("HitWith", 0));
  InputFeed::pointerDown(4, 640, 360);
  // The control stays down for three frames, yet the final count is 2: one press and one release.
  // A press that repeated each frame would raise it.
  frames(3);
  EXPECT_TRUE(pedal.isPressed());
  EXPECT_EQ(probe->lastInt, 1);
  // Move and release arrive in the same frame, far outside the control, and the release must still
  // reach the control that was pressed.
  InputFeed::pointerMove(4, 10, 10);
  InputFeed::pointerUp(4, 10, 10);
  frames(1);
  EXPECT_FALSE(pedal.isPressed());
  EXPECT_EQ(probe->hits, 2);
  EXPECT_EQ(probe->lastInt, 0);
}

TEST_F(PointerRouting, TwoFingersHoldTwoControlsAtOnce) {
  // The offsets of 200 and -200 put the controls at x = 840 and x = 440, where fingers 0 and 1 go
  // down.
  auto& race = image("Race", canvas->object(), {200, 0}, {100, 100}).object().addComponent<HoldButton>();
  auto& brake = image("Brake", canvas->object(), {-200, 0}, {100, 100}).object().addComponent<HoldButton>();
  InputFeed::pointerDown(0, 840, 360);
  frames(1);
  InputFeed::pointerDown(1, 440, 360);
  frames(1);
  EXPECT_TRUE(race.isPressed());
  EXPECT_TRUE(brake.isPressed());
  // Only finger 0 lifts, so the brake held by finger 1 must stay pressed.
  InputFeed::pointerUp(0, 840, 360);
  frames(1);
  EXPECT_FALSE(race.isPressed());
  EXPECT_TRUE(brake.isPressed());
}

// Registers its wheel handlers at start, as an on-screen steering wheel does.
class WheelProbe : public Behaviour {
  SHIFT_CLASS(WheelProbe, Behaviour)

 public:
  std::vector<std::string> events;
  std::vector<Vec2> positions;
  void Start() override {
    EventTrigger* trigger = object().getComponent<EventTrigger>();
    if (!trigger) trigger = &object().addComponent<EventTrigger>();
    // Builds a handler for one event name. The handler keeps the bare pointer what, which is fine
    // for string literals, and this, so it may only run while the component lives.
    auto record = [this](const char* what) {
      return [this, what](const PointerEventData& d) {
        events.emplace_back(what);
        positions.push_back(d.position);
      };
    };
    trigger->addListener(PointerEventType::PointerDown, record("down"));
    trigger->addListener(PointerEventType::Drag, record("drag"));
    trigger->addListener(PointerEventType::PointerUp, record("up"));
  }
};
SHIFT_REGISTER(WheelProbe) {}

TEST_F(PointerRouting, EventTriggerEntriesAddedAtRunTimeReceiveDownDragAndUp) {
  SceneObject& wheel = image("Wheel", canvas->object(), {0, 0}, {200, 200}).object();
  auto& probeWheel = wheel.addComponent<WheelProbe>();
  frames(1);  // Start adds the entries
  ASSERT_EQ(wheel.getComponent<EventTrigger>()->triggers.size(), 3u);
  InputFeed::pointerDown(0, 640, 360);
  frames(1);
  InputFeed::pointerMove(0, 645, 360);  // inside the drag threshold: no drag yet
  frames(1);
  // 60 pixels from the press at x = 640, where the earlier move was only 5, so this one counts as
  // the first drag.
  InputFeed::pointerMove(0, 700, 360);
  frames(1);
  InputFeed::pointerMove(0, 720, 380);
  frames(1);
  InputFeed::pointerUp(0, 720, 380);
  frames(1);
  EXPECT_EQ(probeWheel.events, (std::vector<std::string>{"down", "drag", "drag", "up"}));
  EXPECT_EQ(probeWheel.positions.back(), Vec2(720, 380));
}

TEST_F(PointerRouting, ATriggerPassesOnTheEventsItHasNoEntriesFor) {
  Button& b = button("Button", canvas->object(), {0, 0}, {200, 200}, 3);
  // The knob covers the tap point and is the topmost hit. Its trigger listens for the press only,
  // so the click has to go on to the button above it in the hierarchy.
  SceneObject& child = image("Knob", b.object(), {0, 0}, {50, 50}).object();
  int downs = 0;
  child.addComponent<EventTrigger>().addListener(PointerEventType::PointerDown,
                                                 [&](const PointerEventData&) { ++downs; });
  tap(kCentre);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(probe->hits, 1);
}

TEST_F(PointerRouting, SceneDataBindingsOfATriggerAreCalledWithTheirArgument) {
  auto& trigger = image("Zone", canvas->object(), {0, 0}, {100, 100}).object().addComponent<EventTrigger>();
  trigger.pointerUp.push_back(bind("HitWith", 12));
  trigger.pointerUp.push_back(bind("NoSuchMethod"));
  trigger.pointerUp.push_back(bind("Hit"));
  tap(kCentre);
  // The failing binding is logged and the next one still runs.
  EXPECT_EQ(probe->hits, 2);
  // Hit leaves lastInt alone, so the 12 from the first binding is still there after the last one
  // ran.
  EXPECT_EQ(probe->lastInt, 12);
  EXPECT_TRUE(Log::contains("EventTrigger.PointerUp on Canvas/Zone"));
}

TEST_F(PointerRouting, NothingIsRoutedWithoutAnActiveEventSystemAndModule) {
  struct Case {
    const char* name;
    bool eventSystemActive, pointerPresent, forced;
    bool clicked;
  } cases[] = {
      {"event system with a pointer device", true, true, false, true},
      {"no event system", false, true, false, false},
      {"no pointer device", true, false, false, false},
      {"no pointer device, module forced active", true, false, true, true},
  };
  for (const Case& c : cases) {
    // A new scene gives each row an active event system and a zeroed probe; the row then sets all
    // three switches itself and inherits none from the row before.
    freshScene();
    button("A", canvas->object(), {0, 0}, {100, 100}, 1);
    eventSystem->setActive(c.eventSystemActive);
    eventSystem->getComponent<StandaloneInputModule>()->forceModuleActive = c.forced;
    InputFeed::setPointerPresent(c.pointerPresent);
    tap(kCentre);
    EXPECT_EQ(probe->hits, c.clicked ? 1 : 0) << c.name;
    // Switching the object off also takes away the current event system, so callers of current()
    // must expect null.
    EXPECT_EQ(EventSystem::current() != nullptr, c.eventSystemActive) << c.name;
  }
}

TEST_F(PointerRouting, TheEventSystemTellsWhetherAFingerIsOverTheInterface) {
  button("A", canvas->object(), {0, 0}, {100, 100}, 1);
  auto& gestures = scene().createObject("Gestures").addComponent<TouchGestures>();
  struct Case {
    Vec2 at;
    // overUi depends on the position alone, while gesture is false only if the finger is over the
    // interface and UI mode is on.
    bool uiMode, overUi, gesture;
  } cases[] = {
      {kCentre, true, true, false},
      {kCentre, false, true, true},
      {{10, 10}, true, false, true},
  };
  for (const Case& c : cases) {
    gestures.setUiMode(c.uiMode);
    InputFeed::pointerDown(0, c.at.x, c.at.y);
    frames(1);
    // Asked while the finger is still down, after one frame has routed the press.
    EXPECT_EQ(EventSystem::current()->isPointerOverGameObject(0), c.overUi);
    EXPECT_EQ(gestures.isGestureTouch(0), c.gesture);
    InputFeed::pointerUp(0, c.at.x, c.at.y);
    frames(1);
  }
}

// Counts without allocating, so the test measures the routing alone.
class QuietCounter : public Behaviour {
  SHIFT_CLASS(QuietCounter, Behaviour)

 public:
  int clicks = 0;
  void Count() { ++clicks; }
  // The box and the label make the two draw commands that the test expects; the group and the
  // rotation add none.
  void OnGUI() override {
    Gui::beginGroup({100, 100, 300, 300});
    Gui::box({0, 0, 300, 300}, "");
    Gui::rotateAroundPivot(30, {150, 150});
    Gui::label({10, 10, 200, 50}, "C key to change camera");
    Gui::endGroup();
  }
};
// The binding looks the method up by this name, so it must match the "Count" used in the test.
SHIFT_REGISTER(QuietCounter) { r.method<&QuietCounter::Count>("Count"); }

TEST_F(PointerRouting, RoutingAndTheGuiDrawListAllocateNothingInSteadyState) {
  auto& counter = probeObject->addComponent<QuietCounter>();
  for (int i = 0; i < 20; ++i) {
    // The centres run from x = 440 to 820 in steps of 20. Of the buttons under x = 640, the last
    // created is B12, centred at 680 and spanning 630..730.
    Button& b = button("B" + std::to_string(i), canvas->object(), {static_cast<float>(i * 20 - 200), 0}, {100, 100});
    // Replaces the "Hit" binding that button() added, so that a click runs only the counter.
    b.onClick.at(0) = bind("Count");
    image("Icon", b.object(), {0, 0}, {50, 50});
  }
  auto cycle = [&] {
    InputFeed::pointerDown(0, 640, 360);
    // Finger 1 touches empty canvas, so the measured path includes a pointer that hits nothing.
    InputFeed::pointerDown(1, 100, 100);
    frames(1);
    InputFeed::pointerMove(0, 645, 362);
    InputFeed::pointerMove(1, 110, 100);
    frames(1);
    InputFeed::pointerUp(0, 645, 362);
    InputFeed::pointerUp(1, 110, 100);
    frames(1);
  };
  // The first cycles may still allocate, for instance while buffers grow, so they run before the
  // counter is made.
  for (int i = 0; i < 5; ++i) cycle();
  int before = counter.clicks;
  AllocationCounter allocations;
  for (int i = 0; i < 50; ++i) cycle();
  EXPECT_EQ(allocations.count(), 0u);
  // Finger 0 goes down at 640 and up at 645, both on B12, which gives one click per cycle.
  EXPECT_EQ(counter.clicks, before + 50);
  // Still two commands after many frames, so the list holds one frame's drawing and does not pile
  // up.
  EXPECT_EQ(Gui::commands().size(), 2u);
}

}  // namespace
}  // namespace shift::testing

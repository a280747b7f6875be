// The minimap: following a target, retargeting, markers on the panel, hiding and showing
// them, and the objective marker found and destroyed by its name.
#include <gtest/gtest.h>

#include "platform/kit/Minimap.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Checks the minimap's view and the icons it lays out on its panel. The fixture owns one map and a
// list that iconCount fills; tests place targets and markers in the world, point the map at a
// target, and compare positions on a panel running from 0 to 1 with the target at 0.5, 0.5.
// Changes of target, heading and marker visibility are read back straight away, while a moved
// target or a destroyed object is checked after a frame.
class MinimapTest : public EngineTest {
 protected:
  MinimapTest() : map(scene().createObject("Minimap").addComponent<Minimap>()) {
    // The view reaches 10 units from its centre to each edge, so the panel spans 20 units: a
    // marker at z = -5 lands at 0.5 - 5 / 20 = 0.25.
    map.orthographicSize = 10;
    map.height = 50;
  }
  SceneObject& at(const char* name, Vec3 pos) {
    SceneObject& o = scene().createObject(name);
    o.transform().setPosition(pos);
    return o;
  }
  MinimapMarker& marker(const char* name, Vec3 pos) { return at(name, pos).addComponent<MinimapMarker>(); }
  // Writes the current icons into the shared list and returns their number. Call it before reading
  // icons, which does not update by itself.
  int iconCount() { return map.icons(icons); }
  Minimap& map;
  std::vector<MinimapIcon> icons;
};

TEST_F(MinimapTest, FollowsItsTargetAndCanBeRetargetedAtAnyTime) {
  SceneObject& robot = at("Robot", {1, 0, 2});
  SceneObject& car = at("Car", {30, 0, -5});
  map.setTarget(&robot);
  // No frame has run yet, so setTarget itself must move the view; the 50 is the map's height, not
  // the target's.
  EXPECT_EQ(map.viewPosition(), Vec3(1, 50, 2));
  robot.transform().setPosition({4, 0, 4});
  frames(1);
  EXPECT_EQ(map.viewPosition(), Vec3(4, 50, 4));
  map.setTarget(&car);
  EXPECT_EQ(map.targetObject(), &car);
  EXPECT_EQ(map.viewPosition(), Vec3(30, 50, -5));
  // The view looks straight down.
  EXPECT_NEAR((map.viewRotation() * Vec3(0, 0, 1)).y, -1, 1e-5f);
}

TEST_F(MinimapTest, ABodilessRootPointsTheWayItsActiveFormFacesWhenAskedTo) {
  // A character root: the car (child 0, with a body) and the robot (child 1) take turns.
  SceneObject& root = at("Player", {0, 0, 0});
  SceneObject& car = scene().createObject("Car", &root);
  SceneObject& robot = scene().createObject("Robot", &root);
  car.transform().setRotation(math::euler(0, 90, 0));
  robot.transform().setRotation(math::euler(0, -45, 0));
  robot.setActive(false);
  SceneObject& bodied = at("Truck", {0, 0, 0});
  // The body makes the truck's own heading count, so the cab turned by 30 below must be ignored.
  bodied.addComponent<Rigidbody>();
  scene().createObject("Cab", &bodied).transform().setRotation(math::euler(0, 30, 0));
  struct Case {
    const char* what;
    SceneObject* target;
    bool fromChild;
    bool robotOut;
    float heading;
  } cases[] = {
      {"the root itself when not asked", &root, false, false, 0},
      {"the car while it is out", &root, true, false, 90},
      {"the robot while it is out", &root, true, true, -45},
      {"a target with a body of its own", &bodied, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map.headingFromActiveChild = c.fromChild;
    // One form is active at a time, and both are switched before the heading is read, because the
    // active child decides it.
    car.setActive(!c.robotOut);
    robot.setActive(c.robotOut);
    map.setTarget(c.target);
    // The difference is taken around the circle, so a heading reported as 315 matches -45.
    EXPECT_NEAR(math::deltaAngle(map.targetHeading(), c.heading), 0, 1e-3f);
  }
  // A view that turns with the target turns with the form too.
  map.rotateWithTarget = true;
  car.setActive(false);
  robot.setActive(true);
  map.setTarget(&root);
  EXPECT_NEAR(math::deltaAngle(map.targetHeading(), -45), 0, 1e-3f);
  // With the view turned by -45, a point 5 units ahead of the robot must appear straight up from
  // the centre, although in the world it lies on a diagonal.
  const Vec2 ahead = map.worldToPanel(robot.transform().position() + robot.transform().forward() * 5.0f);
  EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
  EXPECT_GT(ahead.y, 0.5f);
}

TEST_F(MinimapTest, PlacesMarkersOnThePanelAroundTheTarget) {
  map.setTarget(&at("Robot", {0, 0, 0}));
  struct Case {
    Vec3 world;
    Vec2 panel;
    bool onEdge;
  } cases[] = {{{0, 0, 0}, {0.5f, 0.5f}, false},
               {{10, 0, 0}, {1, 0.5f}, false},
               {{0, 0, -5}, {0.5f, 0.25f}, false},
               {{40, 0, 0}, {1, 0.5f}, true}};
  // The marker at 10 sits exactly on the border and is not flagged. The one at 40 would land at
  // 0.5 + 40 / 20 = 2.5, so it is held at 1 and flagged as on the edge.
  for (const Case& c : cases) {
    MinimapMarker& m = marker("Marker", c.world);
    frames(1);
    ASSERT_EQ(iconCount(), 1);
    EXPECT_NEAR(icons[0].point.x, c.panel.x, 1e-4f);
    EXPECT_NEAR(icons[0].point.y, c.panel.y, 1e-4f);
    EXPECT_EQ(icons[0].onEdge, c.onEdge);
    // The marker must be gone before the next round, which expects exactly one icon.
    scene().destroy(m.object());
    frames(1);
  }
  MinimapMarker& far = marker("Far", {100, 0, 0});
  // Without clamping, a marker outside the view is dropped instead of being held at the border.
  far.clampToEdge = false;
  EXPECT_EQ(iconCount(), 0);
}

TEST_F(MinimapTest, HiddenMarkersAreLeftOutUntilShownAgain) {
  map.setTarget(&at("Robot", {0, 0, 0}));
  MinimapMarker& car = marker("CarIcon", {2, 0, 2});
  marker("BikeIcon", {-2, 0, 2});
  // Markers count as soon as they are added; no frame has run since.
  EXPECT_EQ(iconCount(), 2);
  car.Hide();
  ASSERT_EQ(iconCount(), 1);
  EXPECT_EQ(icons[0].marker->object().name(), "BikeIcon");
  car.object().sendMessage("Show");  // the missions reach markers by name too
  EXPECT_EQ(iconCount(), 2);
  // An inactive object loses its icon even though its marker was last told to show.
  car.object().setActive(false);
  EXPECT_EQ(iconCount(), 1);
}

TEST_F(MinimapTest, TheObjectiveMarkerIsFoundAndDestroyedByItsName) {
  map.setTarget(&at("Robot", {0, 0, 0}));
  marker("Item[Button](Clone)", {3, 0, 3});
  marker("Item[Button]", {4, 0, 4});  // the template's own name is not the objective marker
  EXPECT_EQ(iconCount(), 2);
  // No name is passed, so the default one applies. The result tells whether a marker was found;
  // the object itself leaves with the next frame.
  EXPECT_TRUE(MinimapMarker::destroyNamed(scene()));
  frames(1);
  EXPECT_EQ(scene().find("Item[Button](Clone)"), nullptr);
  ASSERT_EQ(iconCount(), 1);
  EXPECT_EQ(icons[0].marker->object().name(), "Item[Button]");
  // No objective marker left: nothing happens.
  EXPECT_FALSE(MinimapMarker::destroyNamed(scene()));
  frames(1);
  EXPECT_EQ(iconCount(), 1);
}

}  // namespace
}  // namespace shift::testing

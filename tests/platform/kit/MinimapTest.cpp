// The minimap: following a target, retargeting, markers on the panel, hiding and showing
// them, and the objective marker found and destroyed by its name.
#include <gtest/gtest.h>

#include "platform/kit/Minimap.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class MinimapTest : public EngineTest {
 protected:
  MinimapTest() : map(scene().createObject("Minimap").addComponent<Minimap>()) {
    map.orthographicSize = 10;
    map.height = 50;
  }
  SceneObject& at(const char* name, Vec3 pos) {
    SceneObject& o = scene().createObject(name);
    o.transform().setPosition(pos);
    return o;
  }
  MinimapMarker& marker(const char* name, Vec3 pos) { return at(name, pos).addComponent<MinimapMarker>(); }
  int iconCount() { return map.icons(icons); }
  Minimap& map;
  std::vector<MinimapIcon> icons;
};

TEST_F(MinimapTest, FollowsItsTargetAndCanBeRetargetedAtAnyTime) {
  SceneObject& robot = at("Robot", {1, 0, 2});
  SceneObject& car = at("Car", {30, 0, -5});
  map.setTarget(&robot);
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
  for (const Case& c : cases) {
    MinimapMarker& m = marker("Marker", c.world);
    frames(1);
    ASSERT_EQ(iconCount(), 1);
    EXPECT_NEAR(icons[0].point.x, c.panel.x, 1e-4f);
    EXPECT_NEAR(icons[0].point.y, c.panel.y, 1e-4f);
    EXPECT_EQ(icons[0].onEdge, c.onEdge);
    scene().destroy(m.object());
    frames(1);
  }
  MinimapMarker& far = marker("Far", {100, 0, 0});
  far.clampToEdge = false;
  EXPECT_EQ(iconCount(), 0);
}

TEST_F(MinimapTest, HiddenMarkersAreLeftOutUntilShownAgain) {
  map.setTarget(&at("Robot", {0, 0, 0}));
  MinimapMarker& car = marker("CarIcon", {2, 0, 2});
  marker("BikeIcon", {-2, 0, 2});
  EXPECT_EQ(iconCount(), 2);
  car.Hide();
  ASSERT_EQ(iconCount(), 1);
  EXPECT_EQ(icons[0].marker->object().name(), "BikeIcon");
  car.object().sendMessage("Show");  // the missions reach markers by name too
  EXPECT_EQ(iconCount(), 2);
  car.object().setActive(false);
  EXPECT_EQ(iconCount(), 1);
}

TEST_F(MinimapTest, TheObjectiveMarkerIsFoundAndDestroyedByItsName) {
  map.setTarget(&at("Robot", {0, 0, 0}));
  marker("Item[Button](Clone)", {3, 0, 3});
  marker("Item[Button]", {4, 0, 4});  // the template's own name is not the objective marker
  EXPECT_EQ(iconCount(), 2);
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

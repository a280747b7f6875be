// The HUD's arrow toward whoever last shot the player's car from off the screen: where it
// stands, where it points, when it hides and how it fades.
#include "game/player/AttackerMarker.h"

#include <gtest/gtest.h>

#include "game/player/CarScript.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::AttackerMarker;
using game::CarScript;

// A camera at the origin looking north (+z) over the player's car, a 1280 x 720 HUD with the
// marker (margin 60) and its arrow, and two enemies placed by each test.
class AttackerMarkerTest : public EngineTest {
 protected:
  AttackerMarkerTest() {
    scene().createObject("Camera").addComponent<Camera>();
    SceneObject& carObject = scene().createObject("PlayerCar");
    carObject.transform().setPosition({0, 0, 6});
    car = &carObject.addComponent<CarScript>();
    car->sd = &scene().createObject("Bar").addComponent<Slider>();
    SceneObject& hud = scene().createObject("Hud");
    hud.addComponent<Canvas>();
    SceneObject& full = scene().createObject("AttackerMarker", &hud);
    auto& fullRect = full.addComponent<RectTransform>();
    fullRect.anchorMin = {0, 0};
    fullRect.anchorMax = {1, 1};
    fullRect.sizeDelta = {0, 0};
    marker = &full.addComponent<AttackerMarker>();
    marker->margin = 60;
    SceneObject& a = scene().createObject("Arrow", &full);
    a.addComponent<RectTransform>().sizeDelta = {80, 80};
    arrow = &a.addComponent<Image>();
    arrow->color = Color{1, 0, 0, 0.8f};
    marker->arrow = arrow;
    marker->cars = {car};
    first = &scene().createObject("Striker");
    second = &scene().createObject("Breaker");
    frames(1);
  }
  void shotBy(SceneObject& enemy, Vec3 at) {
    enemy.transform().setPosition(at);
    car->AttackedBy(&enemy, at);
  }
  Vec2 place() { return arrow->rectTransform()->anchoredPosition; }

  CarScript* car = nullptr;
  AttackerMarker* marker = nullptr;
  Image* arrow = nullptr;
  SceneObject* first = nullptr;
  SceneObject* second = nullptr;
};

TEST_F(AttackerMarkerTest, StandsOnTheEdgeTowardAnAttackerOffTheScreenAndPointsAtIt) {
  struct Case {
    const char* what;
    Vec3 enemy;
    bool shown;
    float pointing;  // counter-clockwise from up
    Vec2 place;      // from the middle; the edges are 580 and 300 in with the margin
  } cases[] = {
      {"ahead, on the screen", {0, 0, 30}, false, 0, {0, 0}},
      {"far off to the right", {100, 0, 1}, true, -90, {580, 0}},
      {"far off to the left", {-100, 0, 1}, true, 90, {-580, 0}},
      {"straight behind", {0, 0, -30}, true, 180, {0, -300}},
      {"high above", {0, 200, 5}, true, 0, {0, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shotBy(*first, c.enemy);
    frames(1);
    EXPECT_EQ(marker->shown, c.shown);
    EXPECT_EQ(arrow->enabled(), c.shown);
    if (!c.shown) continue;
    EXPECT_NEAR(math::deltaAngle(marker->pointing, c.pointing), 0, 3);
    EXPECT_NEAR(place().x, c.place.x, 12);
    EXPECT_NEAR(place().y, c.place.y, 12);
    EXPECT_NEAR(math::deltaAngle(arrow->transform().localEulerAngles().z, c.pointing), 0, 3);
  }
}

TEST_F(AttackerMarkerTest, HoldsForThreeSecondsFadingInTheLastAndFollowsTheAttackerAsItMoves) {
  shotBy(*first, {100, 0, 1});
  frames(1);
  EXPECT_FLOAT_EQ(arrow->color.a, 0.8f);
  // It drives round behind: the arrow goes with it.
  first->transform().setPosition({0, 0, -40});
  frames(60);
  EXPECT_TRUE(marker->shown);
  EXPECT_NEAR(math::deltaAngle(marker->pointing, 180), 0, 3);
  frames(89);  // 2.5 s after the hit: half way through the fade
  EXPECT_NEAR(arrow->color.a, 0.4f, 0.02f);
  frames(32);
  EXPECT_FALSE(marker->shown);
  EXPECT_FALSE(arrow->enabled());
}

TEST_F(AttackerMarkerTest, AnAttackerInSightDoesNotHideOneOffTheScreen) {
  shotBy(*first, {-100, 0, 1});
  frames(5);
  shotBy(*second, {0, 0, 30});  // newer, but in front of the camera
  frames(1);
  EXPECT_TRUE(marker->shown);
  EXPECT_NEAR(math::deltaAngle(marker->pointing, 90), 0, 3);
}

TEST_F(AttackerMarkerTest, AGoneAttackerIsMarkedWhereItsShotCameFromAndAHiddenCarMarksNothing) {
  shotBy(*first, {100, 0, 1});
  scene().destroy(*first);
  frames(2);
  EXPECT_TRUE(marker->shown);
  EXPECT_NEAR(math::deltaAngle(marker->pointing, -90), 0, 3);
  car->object().setActive(false);  // the player turned back into the robot
  frames(1);
  EXPECT_FALSE(marker->shown);
}

TEST_F(AttackerMarkerTest, ACarRemembersEachOfItsLastAttackersOnce) {
  std::vector<SceneObject*> enemies;
  for (int i = 0; i < 6; ++i) enemies.push_back(&scene().createObject("Enemy"));
  for (int i = 0; i < 6; ++i) {
    car->AttackedBy(enemies[static_cast<size_t>(i)], {0, 0, 0});
    car->AttackedBy(enemies[static_cast<size_t>(i)], {0, 0, 0});  // the same one again: one entry
    frames(1);
  }
  int remembered = 0;
  for (const CarScript::Hit& h : car->recentHits()) {
    ASSERT_GE(h.at, 0);
    const SceneObject* who = h.shooter.getOrNull();
    EXPECT_TRUE(who == enemies[2] || who == enemies[3] || who == enemies[4] || who == enemies[5]);
    ++remembered;
  }
  EXPECT_EQ(remembered, CarScript::kRememberedAttackers);
  EXPECT_EQ(car->attacker.getOrNull(), enemies[5]);
}

}  // namespace
}  // namespace shift::testing

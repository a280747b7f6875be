// The waypoint mover: a loop at a speed, smooth turns, and stop / start continuing from
// the current waypoint.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/kit/WaypointMover.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class WaypointMoverTest : public EngineTest {
 protected:
  // A 20 x 20 square: (0,0,0) -> (20,0,0) -> (20,0,20) -> (0,0,20).
  WaypointMoverTest() : mover(scene().createObject("Traffic").addComponent<WaypointMover>()) {
    const Vec3 corners[] = {{20, 0, 0}, {20, 0, 20}, {0, 0, 20}, {0, 0, 0}};
    for (const Vec3& c : corners) {
      SceneObject& w = scene().createObject("Waypoint");
      w.transform().setPosition(c);
      mover.waypoints.push_back(&w);
    }
    mover.speed = 10;
    mover.reachDistance = 0;  // exact corners, so distances along the path add up
  }
  Vec3 pos() const { return mover.transform().position(); }
  WaypointMover& mover;
};

TEST_F(WaypointMoverTest, DrivesTheLoopAtItsSpeed) {
  frames(60);  // one second at 10 units per second
  EXPECT_NEAR(pos().x, 10, 0.01f);
  EXPECT_EQ(mover.currentWaypoint, 0);
  frames(16 * 60);  // two full laps of 80 units
  EXPECT_NEAR(glm::length(pos() - Vec3(10, 0, 0)), 0, 0.05f);
  EXPECT_EQ(mover.reached(), 8);
}

TEST_F(WaypointMoverTest, TurnsTowardTheNextWaypointGradually) {
  mover.turnSpeed = 90;
  mover.transform().setRotation(math::lookRotation({1, 0, 0}));
  frames(130);  // past the first corner, now heading for +z
  EXPECT_EQ(mover.currentWaypoint, 1);
  const float turned = math::angle(mover.transform().forward(), {1, 0, 0});
  EXPECT_GT(turned, 5);
  EXPECT_LT(turned, 89);
  frames(60);
  EXPECT_NEAR(math::angle(mover.transform().forward(), {0, 0, 1}), 0, 0.5f);
}

TEST_F(WaypointMoverTest, StopHaltsWhereItIsAndStartContinuesFromTheCurrentWaypoint) {
  struct Case {
    int framesBeforeStop;
    int waypointWhenStopped;
  } cases[] = {{30, 0}, {150, 1}, {330, 2}};
  for (const Case& c : cases) {
    mover.transform().setPosition({0, 0, 0});
    mover.currentWaypoint = 0;
    mover.StartMoving();
    frames(c.framesBeforeStop);
    mover.object().sendMessage("Stop");
    const Vec3 halted = pos();
    frames(60);
    EXPECT_EQ(pos(), halted);
    EXPECT_FALSE(mover.isMoving());
    EXPECT_EQ(mover.currentWaypoint, c.waypointWhenStopped);
    mover.object().sendMessage("StartMoving");
    frames(6);  // one unit on, toward the same waypoint
    const Vec3 goal = mover.waypoints[static_cast<size_t>(c.waypointWhenStopped)]->transform().position();
    EXPECT_NEAR(glm::length(goal - halted) - glm::length(goal - pos()), 1, 0.01f);
  }
}

TEST_F(WaypointMoverTest, WithoutLoopingItStopsAtTheLastWaypoint) {
  mover.loop = false;
  frames(10 * 60);
  EXPECT_FALSE(mover.isMoving());
  EXPECT_NEAR(glm::length(pos()), 0, 0.5f);
}

TEST_F(WaypointMoverTest, EmptyWaypointsAreSkippedAndAnEmptyPathStaysPut) {
  mover.waypoints[0] = nullptr;
  frames(30);
  EXPECT_EQ(mover.currentWaypoint, 1);
  mover.waypoints.clear();
  const Vec3 here = pos();
  frames(30);
  EXPECT_EQ(pos(), here);
}

}  // namespace
}  // namespace shift::testing

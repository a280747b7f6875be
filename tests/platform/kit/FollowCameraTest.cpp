// The follow camera: one target shared by every camera, retargeting, the chase behind and
// above, and walls pulling the camera in.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/kit/FollowCamera.h"
#include "platform/physics/PrimitiveColliders.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Checks the camera that trails a target kept in one static slot, set through setTarget and shared
// by all cameras. The fixture makes cameras and plain bodies with a chosen heading. A test sets
// the target, runs frames so the smoothed motion can settle, and compares the camera with its
// resting place, 6 units behind the target and 3 above it.
class FollowCameraTest : public EngineTest {
 protected:
  FollowCamera& camera(const char* name = "Camera") {
    return scene().createObject(name).addComponent<FollowCamera>();
  }
  SceneObject& body(const char* name, Vec3 pos, float yaw = 0) {
    SceneObject& o = scene().createObject(name);
    o.transform().setPositionAndRotation(pos, math::euler(0, yaw, 0));
    return o;
  }
};

TEST_F(FollowCameraTest, SettlesBehindAndAboveTheTargetsHeading) {
  struct Case {
    float yaw;
    Vec3 expected;
  } cases[] = {{0, {0, 3, -6}}, {90, {-6, 3, 0}}, {180, {0, 3, 6}}};
  for (const Case& c : cases) {
    FollowCamera& cam = camera();
    cam.collideWithWalls = false;
    // Behind depends on the heading: at yaw 90 the car faces +x, so 6 units back is x = -6, and at
    // 180 it faces -z, which puts the camera at z = +6.
    FollowCamera::setTarget(&body("Car", {0, 0, 0}, c.yaw));
    ASSERT_TRUE(cam.snap());
    frames(240);
    const Vec3 p = cam.transform().position();
    EXPECT_NEAR(p.x, c.expected.x, 0.05f) << c.yaw;
    EXPECT_NEAR(p.y, c.expected.y, 0.05f) << c.yaw;
    EXPECT_NEAR(p.z, c.expected.z, 0.05f) << c.yaw;
    // It looks at the point above the target.
    const Vec3 toLook = math::normalize(Vec3(0, 1, 0) - p);
    // A dot product of 0.999 allows the view to be off by about 2.6 degrees.
    EXPECT_GT(glm::dot(cam.transform().forward(), toLook), 0.999f);
    scene().destroy(cam.object());
    // The target slot outlives the round, so the car goes along with its camera; the frame below
    // carries out both removals.
    scene().destroy(*FollowCamera::currentTarget());
    frames(1);
  }
}

TEST_F(FollowCameraTest, RetargetingMovesEveryCameraToTheNewTargetSmoothly) {
  FollowCamera& a = camera("A");
  FollowCamera& b = camera("B");
  SceneObject& first = body("First", {0, 0, 0});
  SceneObject& second = body("Second", {50, 0, 0});
  FollowCamera::setTarget(&first);
  frames(300);
  EXPECT_LT(glm::length(a.transform().position() - Vec3(0, 3, -6)), 0.1f);
  FollowCamera::setTarget(&second);
  EXPECT_EQ(FollowCamera::currentTarget(), &second);
  frames(1);
  // One frame after the switch the camera has not jumped the 50 units.
  EXPECT_LT(a.transform().position().x, 45);
  frames(400);
  for (FollowCamera* c : {&a, &b}) EXPECT_LT(glm::length(c->transform().position() - Vec3(50, 3, -6)), 0.5f);
}

TEST_F(FollowCameraTest, ADestroyedTargetLeavesTheCameraWhereItIs) {
  FollowCamera& cam = camera();
  SceneObject& car = body("Car", {0, 0, 0});
  FollowCamera::setTarget(&car);
  frames(120);
  scene().destroy(car);
  frames(1);  // it goes at the end of this frame
  const Vec3 before = cam.transform().position();
  frames(10);
  EXPECT_EQ(FollowCamera::currentTarget(), nullptr);
  // The comparison is exact, so a camera without a target may not even finish its smoothing.
  EXPECT_EQ(cam.transform().position(), before);
}

TEST_F(FollowCameraTest, AWallBehindTheTargetPullsTheCameraInFrontOfIt) {
  FollowCamera& cam = camera();
  SceneObject& car = body("Car", {0, 0, 0});
  car.addComponent<BoxCollider>();  // the target's own body is never a wall
  SceneObject& wall = body("Wall", {0, 2, -3});
  // The wall is 0.5 deep around z = -3, so its near face is at -2.75. The camera's free place at
  // -6 lies beyond it, and the wall is tall enough to cover the camera's height of 3.
  wall.addComponent<BoxCollider>().size = {10, 10, 0.5f};
  FollowCamera::setTarget(&car);
  frames(1);
  cam.snap();
  frames(60);
  EXPECT_GT(cam.transform().position().z, -2.75f);
  EXPECT_LT(cam.transform().position().z, 0);
  cam.collideWithWalls = false;
  frames(1);
  // One frame is enough to return to -6, so with the wall test off nothing eases the camera back
  // out.
  EXPECT_NEAR(cam.transform().position().z, -6, 0.1f);
}

}  // namespace
}  // namespace shift::testing

// The character root follows whichever of its forms is out, and the form stays where it stood.
#include "game/player/ActiveFormAnchor.h"

#include <gtest/gtest.h>

#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/Rigidbody.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::ActiveFormAnchor;

void expectNear(const Vec3& got, const Vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// A root at the start point with a car form (child 0) and a robot form (child 1).
class ActiveFormAnchorTest : public PhysicsTest {
 protected:
  ActiveFormAnchorTest() {
    root = &scene().createObject("Player1");
    root->transform().setPosition({0, 0.02f, -40});
    car = &scene().createObject("Car1", root);
    robot = &scene().createObject("Robot1", root);
    car->setActive(false);
    anchor = &root->addComponent<ActiveFormAnchor>();
  }
  SceneObject* root = nullptr;
  SceneObject* car = nullptr;
  SceneObject* robot = nullptr;
  ActiveFormAnchor* anchor = nullptr;
};

struct FormCase {
  const char* name;
  bool carOut, robotOut;
  Vec3 carWorld, robotWorld;  // where the forms have moved to
  Quat rootRotation;
  Vec3 rootAfter;             // where the root stands then
  int anchoredChild;
};

class ActiveFormAnchorCases : public ActiveFormAnchorTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(ActiveFormAnchorCases, TheRootStandsOnTheFirstActiveFormWhichKeepsItsPlaceInTheWorld) {
  const FormCase& c = GetParam();
  root->transform().setRotation(c.rootRotation);
  car->setActive(c.carOut);
  robot->setActive(c.robotOut);
  car->transform().setPosition(c.carWorld);
  robot->transform().setPosition(c.robotWorld);
  const Quat robotTurn = robot->transform().rotation();
  const Vec3 carLocal = car->transform().localPosition();
  const Vec3 robotLocal = robot->transform().localPosition();
  frames(1);
  EXPECT_EQ(anchor->anchoredChild, c.anchoredChild);
  expectNear(root->transform().position(), c.rootAfter);
  // The followed form keeps its place in the world; a hidden one keeps its place on the root.
  if (c.anchoredChild == 0) {
    expectNear(car->transform().position(), c.carWorld);
    expectNear(car->transform().localPosition(), Vec3(0));
  } else {
    expectNear(car->transform().localPosition(), carLocal);
  }
  if (c.anchoredChild == 1) {
    expectNear(robot->transform().position(), c.robotWorld);
    expectNear(robot->transform().localPosition(), Vec3(0));
  } else {
    expectNear(robot->transform().localPosition(), robotLocal);
  }
  EXPECT_NEAR(std::abs(glm::dot(robot->transform().rotation(), robotTurn)), 1, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(root->transform().rotation(), c.rootRotation)), 1, 1e-5f);
}

const Quat kNoTurn(1, 0, 0, 0);
const Quat kQuarterTurn = math::euler(0, 90, 0);

INSTANTIATE_TEST_SUITE_P(
    Forms, ActiveFormAnchorCases,
    ::testing::Values(
        FormCase{"RobotWalkedAway", false, true, {5, 0, 5}, {3, 0.02f, -31}, kNoTurn, {3, 0.02f, -31}, 1},
        FormCase{"CarDroveAway", true, false, {-8, 0.16f, 12}, {0, 0.02f, -40}, kNoTurn, {-8, 0.16f, 12}, 0},
        FormCase{"BothOutTheFirstChildWins", true, true, {1, 0, 1}, {2, 0, 2}, kNoTurn, {1, 0, 1}, 0},
        FormCase{"NoFormOutTheRootStays", false, false, {1, 0, 1}, {2, 0, 2}, kNoTurn, {0, 0.02f, -40}, -1},
        FormCase{"ATurnedRootKeepsItsTurn", false, true, {0, 0, 0}, {10, 0.02f, -30}, kQuarterTurn,
                 {10, 0.02f, -30}, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ActiveFormAnchorTest, ARobotWalkingEveryFrameIsFollowedEveryFrame) {
  for (int i = 1; i <= 5; ++i) {
    robot->transform().translate({0, 0, 0.5f}, false);
    frames(1);
    expectNear(root->transform().position(), {0, 0.02f, -40 + 0.5f * static_cast<float>(i)});
  }
}

TEST_F(ActiveFormAnchorTest, ADrivingCarKeepsItsSpeedWhileTheRootFollowsIt) {
  // A body sliding on a frictionless world: moving its parent under it must not teleport it or
  // touch its velocity.
  const Vec3 gravity = Physics::gravity();
  Physics::setGravity({0, 0, 0});
  robot->setActive(false);
  car->transform().setLocalPosition(Vec3(0));
  auto& body = car->addComponent<Rigidbody>();
  body.mass = 1200;
  body.useGravity = false;
  car->addComponent<BoxCollider>().size = {1.8f, 0.7f, 4.2f};
  car->setActive(true);
  steps(1);
  body.setVelocity({0, 0, 20});
  steps(25);
  EXPECT_NEAR(body.velocity().z, 20, 0.05f);
  expectNear(root->transform().position(), car->transform().position());
  EXPECT_NEAR(car->transform().position().z, -40 + 20 * 0.5f, 0.5f);
  Physics::setGravity(gravity);
}

}  // namespace
}  // namespace shift::testing

// The character controller: grounded test, a hit report for every touched collider on
// every move (the ground included), sliding along walls, steps and slopes.
#include "platform/physics/PhysicsFixture.h"

namespace shift::testing {
namespace {

using platform::Vec3;

class CharacterTest : public PhysicsTest {
 protected:
  platform::CharacterController& walker(Vec3 at) {
    auto& o = scene().createObject("Robot");
    o.transform().setPosition(at);
    recorder = &o.addComponent<ContactRecorder>();
    return o.addComponent<platform::CharacterController>();  // capsule 2 high, 0.5 radius, origin at its middle
  }
  ContactRecorder* recorder = nullptr;
};

TEST_F(CharacterTest, FallsToTheGroundAndIsGroundedThere) {
  ground();
  auto& cc = walker({0, 3, 0});
  EXPECT_FALSE(cc.isGrounded());
  for (int i = 0; i < 60; ++i) cc.Move({0, -0.2f, 0});
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_TRUE(cc.collisionFlags() & platform::CollisionBelow);
  EXPECT_NEAR(cc.transform().position().y, 1.0f, 0.05f);
}

TEST_F(CharacterTest, EveryMoveOnTheGroundReportsTheGround) {
  ground();
  auto& cc = walker({0, 1.01f, 0});
  cc.Move({0, -0.1f, 0});
  recorder->controllerHits = 0;
  // The light press the walking robots apply every frame: 0.5 units/s at 60 frames/s.
  for (int i = 0; i < 30; ++i) cc.Move({0.01f, -0.5f / 60, 0});
  EXPECT_EQ(recorder->controllerHits, 30);
  EXPECT_EQ(recorder->hitNames.back(), "Ground");
  EXPECT_TRUE(cc.isGrounded());
}

// An animation's root motion goes through Move(): walls stop it and are reported, and the turn
// is applied after the object's own rotation.
TEST_F(CharacterTest, RootMotionMovesThroughTheControllerAndReportsWhatItHits) {
  ground();
  box("Wall", {0, 2, 3}, {20, 4, 1});  // face at z = 2.5
  auto& cc = walker({0, 1.0f, 0});
  platform::RootMotionReceiver& receiver = cc;
  for (int i = 0; i < 40; ++i) receiver.applyRootMotion({0, -0.01f, 0.1f}, platform::math::euler(0, 1, 0));
  EXPECT_NEAR(cc.transform().position().z, 2.0f, 0.1f);
  EXPECT_NE(std::find(recorder->hitNames.begin(), recorder->hitNames.end(), "Wall"), recorder->hitNames.end());
  EXPECT_NEAR(cc.transform().eulerAngles().y, 40.0f, 0.01f);
}

struct SlideCase {
  const char* name;
  Vec3 move;              // per call, 40 calls
  Vec3 expectedPosition;  // where the robot ends
  bool touchesWall;
};

class CharacterSlideTest : public CharacterTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(CharacterSlideTest, SlidesAlongWallsAndClimbsLowSteps) {
  ground();
  box("Wall", {0, 2, 3}, {20, 4, 1}).setTag("City");  // face at z = 2.5
  box("Step", {-5, 0.1f, 0}, {2, 0.2f, 2});          // 0.2 high, below the 0.3 step offset
  auto& cc = walker({0, 1.0f, 0});
  cc.Move({0, -0.05f, 0});
  for (int i = 0; i < 40; ++i) cc.Move(GetParam().move);
  Vec3 p = cc.transform().position();
  EXPECT_NEAR(p.x, GetParam().expectedPosition.x, 0.1f);
  EXPECT_NEAR(p.y, GetParam().expectedPosition.y, 0.05f);
  EXPECT_NEAR(p.z, GetParam().expectedPosition.z, 0.1f);
  bool wall = std::find(recorder->hitNames.begin(), recorder->hitNames.end(), "Wall") != recorder->hitNames.end();
  EXPECT_EQ(wall, GetParam().touchesWall);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, CharacterSlideTest,
    ::testing::Values(
        // Diagonally into the wall: stopped in z a radius (and skin) from its face, still going in x.
        SlideCase{"AlongTheWall", {0.1f, -0.01f, 0.1f}, {4.0f, 1.0f, 2.0f}, true},
        SlideCase{"StraightIntoTheWall", {0, -0.01f, 0.1f}, {0, 1.0f, 2.0f}, true},
        SlideCase{"OntoALowStep", {-0.125f, -0.01f, 0}, {-5.0f, 1.2f, 0}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CharacterTest, TooSteepASlopeIsNotClimbed) {
  ground();
  box("Ramp", {0, 0, 4}, {6, 0.5f, 8}, 0, platform::math::euler(-60, 0, 0));
  auto& cc = walker({0, 1.0f, -3});
  cc.Move({0, -0.05f, 0});
  for (int i = 0; i < 60; ++i) cc.Move({0, -0.05f, 0.1f});
  EXPECT_LT(cc.transform().position().y, 1.6f);
}

TEST_F(CharacterTest, TriggersSeeTheCharacter) {
  ground();
  auto& volume = box("CarTrigger", {3, 1, 0}, {2, 2, 2});
  volume.getComponent<platform::BoxCollider>()->isTrigger = true;
  auto& inVolume = volume.addComponent<ContactRecorder>();
  auto& cc = walker({0, 1.0f, 0});
  cc.object().setTag("Player");
  for (int i = 0; i < 30; ++i) {
    cc.Move({0.1f, -0.01f, 0});
    steps(1);
  }
  EXPECT_EQ(inVolume.triggerEnter, 1);
  ASSERT_NE(inVolume.lastTriggerOther, nullptr);
  EXPECT_TRUE(inVolume.lastTriggerOther->compareTag("Player"));
}

TEST_F(CharacterTest, ADynamicBodyBlocksTheMoveAndIsReportedWithItsBody) {
  ground();
  auto& crate = box("Crate", {2.0f, 0.5f, 0}, {1, 1, 1}, 50);
  steps(5);
  auto& cc = walker({0, 1.0f, 0});
  struct Seen : platform::Component {
    platform::Rigidbody* body = nullptr;
    void OnControllerColliderHit(const platform::ControllerColliderHit& h) override {
      if (h.rigidbody) body = h.rigidbody;
    }
  };
  auto& seen = cc.object().addComponent<Seen>();
  for (int i = 0; i < 20; ++i) cc.Move({0.1f, -0.01f, 0});
  EXPECT_NEAR(cc.transform().position().x, 1.0f, 0.05f);
  EXPECT_EQ(seen.body, crate.getComponent<platform::Rigidbody>());
}

}  // namespace
}  // namespace shift::testing

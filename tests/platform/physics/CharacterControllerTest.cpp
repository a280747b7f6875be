// The character controller: grounded test, a hit report for every touched collider on
// every move (the ground and whatever rests against the capsule included), sliding along
// walls, steps and slopes.
#include "platform/physics/PhysicsFixture.h"

#include <algorithm>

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
  // A trigger box, a trigger from the moment it enters the world.
  platform::SceneObject& trigger(const std::string& name, Vec3 pos, Vec3 size) {
    auto& o = inactive(name);
    o.transform().setPosition(pos);
    auto& c = o.addComponent<platform::BoxCollider>();
    c.size = size;
    c.isTrigger = true;
    o.setActive(true);
    return o;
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

// What rests against a standing robot: each move's light press reports it once, like the ground.
enum class Neighbour { Capsule, Wall, Trigger, Crate };

struct TouchCase {
  const char* name;
  Neighbour kind;
  float gap;  // from the robot's side to the neighbour's surface; negative overlaps
  bool reported;
  float skin = 0.02f;  // the robot's skinWidth
};

void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class CharacterTouchTest : public CharacterTest, public ::testing::WithParamInterface<TouchCase> {
 protected:
  // Keeps every hit its object receives.
  struct Hits : platform::Component {
    std::vector<platform::ControllerColliderHit> seen;
    void OnControllerColliderHit(const platform::ControllerColliderHit& h) override { seen.push_back(h); }
    int count(const std::string& name) const {
      return static_cast<int>(std::count_if(seen.begin(), seen.end(),
                                            [&](const auto& h) { return h.object->name() == name; }));
    }
  };

  // The neighbour, its surface `gap` beyond the robot's side at x = 0.5.
  platform::SceneObject& neighbour(Neighbour kind, float gap) {
    switch (kind) {
      case Neighbour::Capsule: {
        auto& o = scene().createObject("Player");
        o.transform().setPosition({1.0f + gap, 1.02f, 0});
        o.addComponent<platform::CharacterController>();
        return o;
      }
      case Neighbour::Wall:
        return box("Wall", {1.0f + gap, 2, 0}, {1, 4, 4});
      case Neighbour::Trigger:
        return trigger("CarTrigger", {1.0f + gap, 1, 0}, {1, 2, 2});
      case Neighbour::Crate:
        break;
    }
    return box("Crate", {1.0f + gap, 0.5f, 0}, {1, 1, 1}, 50);
  }
};

TEST_P(CharacterTouchTest, AStandingRobotReportsWhatRestsAgainstItOncePerMove) {
  const TouchCase& c = GetParam();
  ground();
  auto& cc = walker({0, 1.0f, 0});
  cc.skinWidth = c.skin;
  cc.Move({0, -0.05f, 0});
  auto& other = neighbour(c.kind, c.gap);
  steps(3);
  auto& hits = cc.object().addComponent<Hits>();
  constexpr int kMoves = 10;
  for (int i = 0; i < kMoves; ++i) {
    cc.Move({0, -0.5f / 60, 0});
    steps(1);
  }
  EXPECT_EQ(hits.count("Ground"), kMoves);
  EXPECT_EQ(hits.count(other.name()), c.reported ? kMoves : 0);
  EXPECT_TRUE(cc.isGrounded());
  auto it = std::find_if(hits.seen.begin(), hits.seen.end(), [&](const auto& h) { return h.object == &other; });
  if (!c.reported || it == hits.seen.end()) return;
  const platform::ControllerColliderHit& h = *it;
  EXPECT_EQ(h.controller, &cc);
  EXPECT_EQ(h.collider, other.getComponent<platform::Collider>());
  EXPECT_EQ(h.rigidbody, other.getComponent<platform::Rigidbody>());  // only the crate has one
  EXPECT_LT(h.normal.x, -0.95f);  // from the neighbour toward the robot
  EXPECT_NEAR(h.point.x, 0.5f + std::max(c.gap, 0.0f), 0.06f);
  EXPECT_NEAR(h.moveDirection.y, -1.0f, 1e-5f);
  EXPECT_NEAR(h.moveLength, 0.5f / 60, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, CharacterTouchTest,
    ::testing::Values(TouchCase{"CapsuleTouching", Neighbour::Capsule, 0, true},
                      TouchCase{"CapsuleWithinTheSkin", Neighbour::Capsule, 0.015f, true},
                      TouchCase{"CapsuleOverlapping", Neighbour::Capsule, -0.05f, true},
                      TouchCase{"CapsuleJustBeyondTheSkin", Neighbour::Capsule, 0.05f, false},
                      TouchCase{"CapsuleApart", Neighbour::Capsule, 0.2f, false},
                      TouchCase{"CapsuleWithinAWideSkin", Neighbour::Capsule, 0.09f, true, 0.1f},
                      TouchCase{"WallTouching", Neighbour::Wall, 0, true},
                      TouchCase{"WallApart", Neighbour::Wall, 0.2f, false},
                      TouchCase{"TriggerOverlapping", Neighbour::Trigger, -0.05f, false},
                      TouchCase{"CrateResting", Neighbour::Crate, 0, true}),
    [](const auto& p) { return std::string(p.param.name); });

// A trigger the robot stands in still sees it enter, stay and leave; it is never a controller hit.
TEST_F(CharacterTest, ATouchingTriggerKeepsItsEventsAndIsNoHit) {
  ground();
  auto& volume = trigger("CarTrigger", {0.9f, 1, 0}, {1, 2, 2});
  auto& inVolume = volume.addComponent<ContactRecorder>();
  auto& cc = walker({0, 1.0f, 0});
  for (int i = 0; i < 10; ++i) {
    cc.Move({0, -0.01f, 0});
    steps(1);
  }
  EXPECT_EQ(inVolume.triggerEnter, 1);
  EXPECT_GT(inVolume.triggerStay, 0);
  EXPECT_EQ(std::count(recorder->hitNames.begin(), recorder->hitNames.end(), "CarTrigger"), 0);
  for (int i = 0; i < 10; ++i) {
    cc.Move({-0.1f, -0.01f, 0});
    steps(1);
  }
  EXPECT_EQ(inVolume.triggerExit, 1);
}

}  // namespace
}  // namespace shift::testing

// The riders of both motorcycles: the riding clip the bike asks for, the crash above 50 km/h
// with the ragdoll thrown forward and the two sounds, and the rider back after the rest time.
#include "game/missions/MotorAnimation.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/missions/MotorbikeStandIns.h"
#include "game/missions/MyMotorAnimation.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Models.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::MotorAnimation;
using game::MyMotorAnimation;
using game::RiderAnimation;

const char* const kClips[] = {"T.stand", "T.ride", "T.right", "T.left", "T.back", "T.jump"};

// Every case starts with an empty library, so each adds them.
void loadClips() {
  for (const char* name : kClips) {
    AnimationClip c;
    c.name = name;
    c.length = 1;
    c.loop = true;
    AnimationLibrary::global().addClip(std::move(c));
  }
}

// A motorcycle at the origin heading +z with its rider, its ragdoll (a body and a jointed head)
// and the crash ray's start inside its own box collider, with its own fairing across the ray.
template <typename Rider, typename Bike>
class RiderRig {
 public:
  explicit RiderRig(Scene& s) {
    loadClips();
    bikeObject = &s.createObject("Bike");
    bikeObject->setActive(false);  // woken once its fields are set, as loaded scenes are
    bikeObject->addComponent<BoxCollider>().size = {0.6f, 1, 2};  // the bike's own body: the ray starts inside it
    bike = &bikeObject->addComponent<Bike>();
    rider = &bikeObject->addComponent<Rider>();

    SceneObject& model = s.createObject("Rider", bikeObject);
    model.transform().setLocalPosition({0, 0.9f, -0.2f});
    auto& anim = model.addComponent<Animation>();
    for (const char* c : kClips) anim.clips.push_back(c);
    model.addComponent<AudioSource>().clip = "hit";
    model.addComponent<MeshRenderer>();
    SceneObject& event = s.createObject("EventPoint", bikeObject);
    event.transform().setLocalPosition({0, 0.5f, 0.5f});  // inside the bike's box, 0.5 from its nose
    SceneObject& fairing = s.createObject("Fairing", bikeObject);  // the bike's own part across the ray
    fairing.transform().setLocalPosition({0, 0.5f, 0.9f});
    fairing.addComponent<BoxCollider>().size = {0.4f, 0.4f, 0.2f};
    SceneObject& crash = s.createObject("HardCrash", bikeObject);
    crash.addComponent<AudioSource>().clip = "crash";

    ragdoll = &s.createObject("RiderRagdoll");
    ragdoll->transform().setPosition({0, 1.2f, -0.2f});
    ragdoll->addComponent<BoxCollider>().size = {0.4f, 0.6f, 0.25f};
    ragdoll->addComponent<Rigidbody>().mass = 10;
    SceneObject& head = s.createObject("Head", ragdoll);
    head.transform().setLocalPosition({0, 0.5f, 0});
    head.addComponent<SphereCollider>().radius = 0.15f;
    head.addComponent<Rigidbody>().mass = 2;
    auto& neck = head.addComponent<CharacterJoint>();
    neck.connectedBody = ragdoll->getComponent<Rigidbody>();
    neck.anchor = {0, -0.2f, 0};

    rider->player = &model;
    rider->playerRoot = ragdoll;
    rider->eventPoint = &event;
    rider->hardcrash = &crash;
    auto& a = rider->animations;
    a.stand = "T.stand", a.ride = "T.ride", a.right = "T.right", a.left = "T.left", a.back = "T.back", a.jump = "T.jump";
  }
  void start() { bikeObject->setActive(true); }
  SceneObject& model() { return *rider->player; }
  bool riding() { return model().transform().parent() == &bikeObject->transform(); }

  SceneObject* bikeObject = nullptr;
  SceneObject* ragdoll = nullptr;
  Bike* bike = nullptr;
  Rider* rider = nullptr;
};

class MotorAnimationTest : public PhysicsTest {
 protected:
  // An empty scene for the next case of a table.
  void freshScene() { engine.scenes().setActiveScene(std::make_unique<Scene>("Test", 0)); }
  // A wall across the road, its near face `gap` ahead of the crash ray's start.
  SceneObject& wallAhead(float gap) { return box("Wall", {0, 0.5f, 0.5f + gap + 0.5f}, {4, 2, 1}); }
};

TEST_F(MotorAnimationTest, TheRiderCrashesOnlyAboveFiftyWithSomethingWithinOneUnit) {
  struct Case {
    const char* what;
    float speed, gap;
    bool crash;
  } cases[] = {
      {"50 exactly, 0.5 ahead", 50, 0.5f, false},
      {"50.1, 0.5 ahead", 50.1f, 0.5f, true},
      {"120, 0.99 ahead", 120, 0.99f, true},
      {"200, 1.5 ahead", 200, 1.5f, false},
      {"200, nothing ahead but its own bike and rider", 200, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshScene();
    RiderRig<MotorAnimation, StandInMotorcycle> rig(scene());
    if (c.gap >= 0) wallAhead(c.gap);
    rig.bike->read(c.speed, 3);
    rig.start();
    steps(2);
    EXPECT_EQ(rig.rider->thrownOff(), c.crash);
    EXPECT_EQ(rig.ragdoll->activeSelf(), c.crash);
    EXPECT_EQ(rig.riding(), !c.crash);
    EXPECT_EQ(rig.bike->crash, c.crash);
    EXPECT_EQ(rig.model().getComponent<Animation>()->enabled(), !c.crash);
    EXPECT_EQ(rig.model().getComponent<MeshRenderer>()->enabled(), !c.crash);  // the ragdoll shows instead
    EXPECT_EQ(rig.rider->timer > 0, c.crash);
  }
}

TEST_F(MotorAnimationTest, ACrashThrowsTheJointedRagdollForwardWithBothSoundsOnce) {
  RiderRig<MotorAnimation, StandInMotorcycle> rig(scene());
  wallAhead(0.5f);
  rig.bike->read(80, 4);
  rig.start();
  steps(1);
  ASSERT_TRUE(rig.rider->thrownOff());
  // Laid where the rider sat, then pushed along its forward axis.
  steps(1);
  const Rigidbody& body = *rig.ragdoll->getComponent<Rigidbody>();
  EXPECT_GT(body.velocity().z, 5);
  EXPECT_EQ(world().formedJointCount(), 1);
  auto& riderSound = *rig.model().getComponent<AudioSource>();
  auto& crashSound = *rig.rider->hardcrash->getComponent<AudioSource>();
  EXPECT_TRUE(riderSound.isPlaying());
  EXPECT_TRUE(crashSound.isPlaying());
  const int serial = crashSound.mainVoice().serial;
  steps(3);  // still crashing: pushed again, but the sounds are not started again
  EXPECT_EQ(crashSound.mainVoice().serial, serial);
  // The head stays on its neck while the body flies.
  steps(20);
  const Vec3 head = rig.ragdoll->transform().find("Head")->position();
  EXPECT_LT(glm::distance(head, rig.ragdoll->transform().transformPoint({0, 0.5f, 0})), 0.1f);
}

TEST_F(MotorAnimationTest, TheRiderIsBackInHisStartPoseWhenTheRestTimeIsOver) {
  struct Case {
    float restTime;
    int minSteps, maxSteps;  // steps after the last crash step until he is back
  } cases[] = {{5, 249, 251}, {1, 49, 51}, {0.02f, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.restTime);
    freshScene();
    RiderRig<MotorAnimation, StandInMotorcycle> rig(scene());
    rig.rider->RestTime = c.restTime;
    SceneObject& wall = wallAhead(0.5f);
    rig.bike->read(60, 3);
    rig.start();
    steps(1);
    ASSERT_TRUE(rig.rider->thrownOff());
    scene().destroy(wall);  // the last crash step was this one
    rig.bike->read(0, 1);
    int back = 0;
    while (rig.rider->thrownOff() && back < 400) {
      steps(1);
      ++back;
    }
    EXPECT_GE(back, c.minSteps);
    EXPECT_LE(back, c.maxSteps);
    EXPECT_TRUE(rig.riding());
    EXPECT_FALSE(rig.bike->crash);
    EXPECT_TRUE(rig.model().getComponent<Animation>()->enabled());
    EXPECT_TRUE(rig.model().getComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(rig.model().transform().localPosition(), Vec3(0, 0.9f, -0.2f));
    EXPECT_EQ(rig.rider->timer, 0);
  }
}

// The touch bike's rider is hidden until the player gets on, so his model is built after the
// rider behaviour started: the crash still hides every part of it, and the return shows them.
TEST_F(MotorAnimationTest, ARiderModelBuiltAfterTheStartIsHiddenWhileThrownOff) {
  RiderRig<MyMotorAnimation, StandInInputMotorcycle> rig(scene());
  SceneObject& model = rig.model();
  model.setActive(false);
  model.addComponent<PrimitiveModel>().kind = ModelKind::Humanoid;
  rig.rider->RestTime = 0.1f;
  SceneObject& wall = wallAhead(0.5f);
  rig.start();
  steps(2);
  model.setActive(true);  // getting on shows the rider
  steps(1);
  const auto parts = model.getComponentsInChildren<MeshRenderer>();
  ASSERT_GT(parts.size(), 5u);
  rig.bike->read(70, 3);
  steps(1);
  ASSERT_TRUE(rig.rider->thrownOff());
  for (MeshRenderer* p : parts) EXPECT_FALSE(p->enabled()) << p->object().name();
  scene().destroy(wall);
  rig.bike->read(0, 1);
  steps(10);
  ASSERT_FALSE(rig.rider->thrownOff());
  for (MeshRenderer* p : parts) EXPECT_TRUE(p->enabled()) << p->object().name();
}

TEST_F(MotorAnimationTest, ASecondCrashLaysTheRagdollAtTheRiderAgain) {
  RiderRig<MotorAnimation, StandInMotorcycle> rig(scene());
  rig.rider->RestTime = 0.1f;
  SceneObject& wall = wallAhead(0.5f);
  rig.bike->read(60, 3);
  rig.start();
  steps(1);
  scene().destroy(wall);
  rig.bike->read(0, 1);
  steps(40);  // the ragdoll flew off and the rider is back
  ASSERT_FALSE(rig.rider->thrownOff());
  rig.bikeObject->transform().setPosition({20, 0, 0});
  box("Wall2", {20, 0.5f, 1.5f}, {4, 2, 1});
  rig.bike->read(60, 3);
  steps(1);
  ASSERT_TRUE(rig.rider->thrownOff());
  EXPECT_LT(glm::distance(rig.ragdoll->transform().position(), Vec3(20, 1.2f, -0.2f)), 0.3f);
}

TEST_F(MotorAnimationTest, TheKeyboardRidersClipFollowsSpeedGearGroundAndSteering) {
  RiderRig<MotorAnimation, StandInMotorcycle> rig(scene());
  rig.start();
  struct Case {
    float speed;
    int gear;
    bool grounded;
    float steer;
    const char* clip;
  } cases[] = {
      {0, 1, true, 0, "T.stand"},   {2, 0, true, 0, "T.stand"},   {2.1f, 0, true, 0, "T.back"},
      {30, 0, false, 1, "T.back"},  {15, 2, true, 1, "T.ride"},   {15, 2, false, 0, "T.ride"},
      {20, 2, true, -1, "T.ride"},  {21, 2, false, 1, "T.jump"},  {21, 2, false, -1, "T.jump"},
      {40, 3, true, 1, "T.right"},  {40, 3, true, -1, "T.left"},  {40, 3, true, 0, "T.ride"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.speed << " km/h gear " << c.gear << " steer " << c.steer);
    rig.bike->read(c.speed, c.gear, 0, c.grounded);
    const std::string* chosen = rig.rider->chooseClip(c.speed, c.gear, c.grounded, c.steer);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(*chosen, c.clip);
  }
  // Through the step: the steering axis and the cross-fade onto the riding model.
  InputFeed::key(KeyCode::RightArrow, true);
  rig.bike->read(40, 3);
  frames(60, 1.0 / 60);
  EXPECT_EQ(rig.rider->lastClip(), "T.right");
  EXPECT_NEAR(rig.model().getComponent<Animation>()->weight("T.right"), 1, 1e-3f);
}

TEST_F(MotorAnimationTest, TheTouchRidersBackClipNeedsTheReverseKeyElseTheClipGoesOn) {
  RiderRig<MyMotorAnimation, StandInInputMotorcycle> rig(scene());
  rig.start();
  struct Case {
    float speed;
    int gear;
    bool grounded, reverseKey;
    const char* clip;  // nullptr: no cross-fade
  } cases[] = {
      {2, 0, true, true, "T.stand"},    {2.1f, 0, true, true, "T.back"}, {2.1f, 0, true, false, nullptr},
      {30, 0, false, false, nullptr},   {15, 2, false, false, "T.ride"}, {21, 2, false, false, "T.jump"},
      {40, 3, true, false, "T.ride"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.speed << " km/h gear " << c.gear << " key " << c.reverseKey);
    InputFeed::key(KeyCode::DownArrow, c.reverseKey);
    steps(1);
    const std::string* chosen = rig.rider->chooseClip(c.speed, c.gear, c.grounded, 0);
    if (!c.clip) {
      EXPECT_EQ(chosen, nullptr);
    } else {
      ASSERT_NE(chosen, nullptr);
      EXPECT_EQ(*chosen, c.clip);
    }
  }
  // Backing up without the key: the riding clip that played goes on.
  InputFeed::key(KeyCode::DownArrow, false);
  rig.bike->read(40, 3);
  frames(40, 1.0 / 60);
  rig.bike->read(5, 0);
  frames(40, 1.0 / 60);
  EXPECT_TRUE(rig.rider->lastClip().empty());
  EXPECT_NEAR(rig.model().getComponent<Animation>()->weight("T.ride"), 1, 1e-3f);
}

TEST_F(MotorAnimationTest, TheTouchRiderCrashesButLeavesTheCrashFlagAlone) {
  RiderRig<MyMotorAnimation, StandInInputMotorcycle> rig(scene());
  wallAhead(0.5f);
  rig.bike->read(70, 3);
  rig.start();
  steps(1);
  EXPECT_TRUE(rig.rider->thrownOff());
  EXPECT_FALSE(rig.bike->crash);
  rig.bike->crash = true;  // whatever else holds it, putting the rider back does not clear it
  rig.rider->RestTime = 0;
  rig.rider->timer = 0;
  rig.bike->read(0, 1);
  steps(2);
  EXPECT_FALSE(rig.rider->thrownOff());
  EXPECT_TRUE(rig.bike->crash);
}

}  // namespace
}  // namespace shift::testing

// The robot fighter: walking speeds from the joystick, the held jump, three random punches
// published through "PlayerHit" for 0.1 s, the hit reaction on enemy contact and the crash
// sound on the city. Frames are 0.03 s long so that no 0.1 s or 1 s window ends exactly on a
// frame.
#include "game/player/PlayerController.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/missions/EnemyAI.h"
#include "game/state/SavedKeys.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/store/Store.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::PlayerController;

constexpr double kFrame = 0.03;

AnimatorController robotController() {
  AnimatorController c;
  c.name = "Robot";
  for (const char* b : {"Jump", "Punch1", "Punch2", "Punch3", "GetHit"}) c.parameters.push_back({b});
  for (const char* f : {"Vspeed", "Hspeed"}) c.parameters.push_back({f, ParameterType::Float});
  c.states.push_back({"Idle"});
  return c;
}

// The robot as the scene lays it out: tagged "Player", jump effect as child 0, a character
// controller, its animator and the crash sound; the spark is a separate object.
class PlayerControllerTest : public EngineTest {
 protected:
  PlayerControllerTest() {
    Random::seed(11);
    robot = &scene().createObject("Robot");
    robot->setActive(false);
    robot->setTag("Player");
    jumpFx = &scene().createObject("JumpExplosion", robot);
    spark = &scene().createObject("Spark");
    controller = &robot->addComponent<CharacterController>();
    animator = &robot->addComponent<Animator>();
    animator->setController(&animData);
    crash = &robot->addComponent<AudioSource>();
    crash->playOnAwake = false;
    crash->clip = "crash";
    fighter = &robot->addComponent<PlayerController>();
    fighter->Spark = spark;
    robot->setActive(true);
    frames(1, kFrame);
  }

  int playerHit() { return engine.store().getInt(game::keys::PlayerHit); }
  bool param(std::string_view name) const { return animator->GetBool(name); }
  // One frame with the punch key going down in it.
  void punch() {
    InputFeed::key(KeyCode::H, true);
    frames(1, kFrame);
    InputFeed::key(KeyCode::H, false);
  }
  // What the character controller reports after touching `other` in a move.
  void touch(SceneObject& other) {
    ControllerColliderHit hit;
    hit.controller = controller;
    hit.object = &other;
    fighter->OnControllerColliderHit(hit);
  }

  AnimatorController animData = robotController();
  SceneObject* robot = nullptr;
  SceneObject* jumpFx = nullptr;
  SceneObject* spark = nullptr;
  CharacterController* controller = nullptr;
  Animator* animator = nullptr;
  AudioSource* crash = nullptr;
  PlayerController* fighter = nullptr;
};

TEST_F(PlayerControllerTest, FetchesItsPartsAndHidesTheJumpEffectAndTheSparkBeforeTheFirstFrame) {
  EXPECT_EQ(fighter->myAnimator.getOrNull(), animator);
  EXPECT_EQ(fighter->MyCOntroller.getOrNull(), controller);
  EXPECT_EQ(fighter->JumpExpolsion.getOrNull(), jumpFx);
  EXPECT_FALSE(jumpFx->activeSelf());
  EXPECT_FALSE(spark->activeSelf());
  EXPECT_FALSE(fighter->IsColiide);
}

TEST_F(PlayerControllerTest, JoystickAxesBecomeTheWalkingSpeedsEveryFrame) {
  VirtualAxis& vertical = Input::registerVirtualAxis("Vertical");
  VirtualAxis& horizontal = Input::registerVirtualAxis("Horizontal");
  struct Case {
    float v, h;
  };
  const Case cases[] = {{1, 0}, {0.5f, -0.25f}, {-1, 1}, {0, 0}};
  for (const Case& c : cases) {
    vertical.update(c.v);
    horizontal.update(c.h);
    frames(1, kFrame);
    EXPECT_FLOAT_EQ(animator->GetFloat("Vspeed"), c.v) << c.v << ", " << c.h;
    EXPECT_FLOAT_EQ(animator->GetFloat("Hspeed"), c.h) << c.v << ", " << c.h;
  }
}

TEST_F(PlayerControllerTest, EachPunchDrawsOneOfTheThreeTypesAndSetsOnlyItsParameter) {
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    punch();
    const int type = fighter->Punchtype;
    ASSERT_GE(type, 0);
    ASSERT_LT(type, 3);
    seen.insert(type);
    for (int t = 0; t < 3; ++t)
      EXPECT_EQ(param(PlayerController::punchParameter(t)), t == type) << "punch " << i << ", type " << t;
    EXPECT_EQ(playerHit(), 1);
    frames(4, kFrame);  // 0.12 s: this punch is over before the next
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PlayerControllerTest, PlayerHitIsOneForTheTenthOfASecondAfterAPunchThenZero) {
  EXPECT_EQ(playerHit(), 0);
  punch();
  const std::string_view p = PlayerController::punchParameter(fighter->Punchtype);
  struct Sample {
    int framesAfter;  // of 0.03 s after the punch frame
    int playerHit;
    bool punching;
  };
  const Sample samples[] = {{0, 1, true}, {1, 1, true}, {3, 1, true}, {4, 0, false}, {20, 0, false}};
  int done = 0;
  for (const Sample& s : samples) {
    frames(s.framesAfter - done, kFrame);
    done = s.framesAfter;
    EXPECT_EQ(playerHit(), s.playerHit) << s.framesAfter << " frames after";
    EXPECT_EQ(param(p), s.punching) << s.framesAfter << " frames after";
  }
}

TEST_F(PlayerControllerTest, AnUnknownPunchTypeIsAnIndexError) {
  EXPECT_THROW(PlayerController::punchParameter(3), IndexOutOfRange);
  EXPECT_THROW(PlayerController::punchParameter(-1), IndexOutOfRange);
}

TEST_F(PlayerControllerTest, ASecondPunchWithinTheWindowLeavesTheFirstTypesParameterSet) {
  // A seed whose first two draws differ, so the two punches are of different types.
  uint64_t seed = 1;
  for (;; ++seed) {
    Random::seed(seed);
    const int a = Random::range(0, 3);
    if (Random::range(0, 3) != a) break;
  }
  Random::seed(seed);
  punch();
  const int first = fighter->Punchtype;
  frames(1, kFrame);
  punch();  // 0.06 s after the first
  const int second = fighter->Punchtype;
  ASSERT_NE(first, second);
  const std::string_view p1 = PlayerController::punchParameter(first);
  const std::string_view p2 = PlayerController::punchParameter(second);
  EXPECT_TRUE(param(p1));
  EXPECT_TRUE(param(p2));
  EXPECT_EQ(playerHit(), 1);

  frames(2, kFrame);  // the first punch's StopPunch has run, 0.12 s after it
  EXPECT_EQ(playerHit(), 0);
  EXPECT_TRUE(param(p1));
  EXPECT_FALSE(param(p2));

  frames(10, kFrame);  // both ended
  EXPECT_TRUE(param(p1)) << "only a later punch of the first type clears it";
  EXPECT_FALSE(param(p2));
}

// Records "Jump" as the robot's Update left it, before the frame's delayed calls run.
class JumpProbe : public Component {
 public:
  Animator* animator = nullptr;
  std::vector<bool> afterUpdate;
  void Update() override { afterUpdate.push_back(animator->GetBool("Jump")); }
};

TEST_F(PlayerControllerTest, HoldingJumpRenewsItEveryFrameAndKeepsTheEffectHidden) {
  auto& probe = robot->addComponent<JumpProbe>();
  probe.animator = animator;
  frames(1, kFrame);  // the probe starts
  probe.afterUpdate.clear();
  VirtualButton& jump = Input::registerVirtualButton("Jump");
  jump.pressed();
  for (int i = 0; i < 10; ++i) {
    fighter->Expolsion();  // the animation shows the effect between frames...
    EXPECT_TRUE(jumpFx->activeSelf());
    frames(1, kFrame);
    EXPECT_FALSE(jumpFx->activeSelf()) << "held frame " << i;  // ...and each held frame hides it again
    EXPECT_TRUE(fighter->IsInvoking("StopJump")) << "held frame " << i;
  }
  // Each held frame set it again, although an earlier frame's StopJump may clear it in the same frame.
  EXPECT_EQ(probe.afterUpdate, std::vector<bool>(10, true));
  jump.released();
  frames(3, kFrame);  // 0.09 s after the last held frame: its StopJump is still to come
  EXPECT_TRUE(fighter->IsInvoking("StopJump"));
  frames(1, kFrame);
  EXPECT_FALSE(fighter->IsInvoking("StopJump"));
  EXPECT_FALSE(param("Jump"));
  frames(30, kFrame);
  EXPECT_FALSE(param("Jump"));
  EXPECT_EQ(probe.afterUpdate.back(), false);
}

TEST_F(PlayerControllerTest, AShortJumpPressKeepsJumpSetForATenthOfASecond) {
  VirtualButton& jump = Input::registerVirtualButton("Jump");
  jump.pressed();
  frames(1, kFrame);
  jump.released();
  struct Sample {
    int framesAfter;
    bool jumping;
  };
  const Sample samples[] = {{0, true}, {3, true}, {4, false}, {20, false}};
  int done = 0;
  for (const Sample& s : samples) {
    frames(s.framesAfter - done, kFrame);
    done = s.framesAfter;
    EXPECT_EQ(param("Jump"), s.jumping) << s.framesAfter << " frames after";
  }
}

TEST_F(PlayerControllerTest, RubbingAlongTheCityPlaysTheCrashSoundOnceASecond) {
  SceneObject& wall = scene().createObject("Wall");
  wall.setTag("City");
  std::vector<int> startFrames;
  uint32_t serial = crash->mainVoice().serial;
  for (int f = 0; f < 84; ++f) {  // 2.52 s of contact in every frame
    touch(wall);
    if (crash->mainVoice().serial != serial) startFrames.push_back(f);
    serial = crash->mainVoice().serial;
    frames(1, kFrame);
  }
  // 1 s is 33.3 frames: the sound may start again at the 34th frame after it started.
  EXPECT_EQ(startFrames, (std::vector<int>{0, 34, 68}));
}

TEST_F(PlayerControllerTest, OnlyTheCitySoundsAndOnlyAnEnemyHitsTheRobot) {
  struct Case {
    const char* tag;
    bool crashes;
    bool getsHit;
  };
  const Case cases[] = {{"City", true, false}, {"Enemy", false, true}, {"Untagged", false, false},
                        {"PlayerCar", false, false}};
  for (const Case& c : cases) {
    SceneObject& other = scene().createObject(c.tag);
    other.setTag(c.tag);
    const uint32_t serial = crash->mainVoice().serial;
    touch(other);
    EXPECT_EQ(crash->mainVoice().serial != serial, c.crashes) << c.tag;
    EXPECT_EQ(fighter->IsColiide, c.crashes) << c.tag;
    EXPECT_EQ(param("GetHit"), c.getsHit) << c.tag;
    frames(40, kFrame);  // every window over
  }
}

TEST_F(PlayerControllerTest, EveryEnemyContactGetsItsOwnDisableGetHit) {
  struct Sample {
    int frame;  // frames since the first contact; contacts come right after their frame
    bool getHit;
    bool pending;  // a DisableGetHit still to run
  };
  struct Case {
    const char* name;
    std::vector<int> contacts;
    std::vector<Sample> samples;
  };
  const Case cases[] = {
      {"One contact", {0}, {{0, true, true}, {3, true, true}, {4, false, false}}},
      // The first call ends the reaction although the second contact came later: calls are not merged.
      {"Two contacts", {0, 2}, {{2, true, true}, {3, true, true}, {4, false, true}, {6, false, false}}},
      {"A contact every frame", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {{9, true, true}, {12, false, true}, {13, false, false}, {40, false, false}}},
  };
  SceneObject& enemy = scene().createObject("EnemyRobot");
  enemy.setTag("Enemy");
  for (const Case& c : cases) {
    size_t next = 0, sample = 0;
    for (int f = 0; sample < c.samples.size(); ++f) {
      if (next < c.contacts.size() && c.contacts[next] == f) {
        touch(enemy);
        ++next;
      }
      if (c.samples[sample].frame == f) {
        EXPECT_EQ(param("GetHit"), c.samples[sample].getHit) << c.name << ", frame " << f;
        EXPECT_EQ(fighter->IsInvoking("DisableGetHit"), c.samples[sample].pending) << c.name << ", frame " << f;
        ++sample;
      }
      frames(1, kFrame);
    }
    frames(10, kFrame);
  }
}

// A punch lands on what stands in front of the fist within reach, without a touch; the nearest
// of several is struck; behind, beside or beyond reach, or already down, nothing is.
TEST_F(PlayerControllerTest, APunchLandsOnTheNearestStandingRobotInFrontWithinReach) {
  AnimatorController enemyAnim;
  enemyAnim.name = "Enemy";
  for (const char* b : {"Punch", "GetHit", "Dead"}) enemyAnim.parameters.push_back({b});
  enemyAnim.states.push_back({"Idle"});
  SceneObject& far = scene().createObject("PlayerCar");
  far.setTag("PlayerCar");
  far.transform().setPosition({0, 0, 500});
  const auto enemyAt = [&](const std::string& name, Vec3 at) -> game::EnemyAI& {
    SceneObject& o = scene().createObject(name);
    o.setActive(false);
    o.setTag("Enemy");
    o.transform().setPosition(at);
    o.addComponent<CharacterController>();
    o.addComponent<Animator>().setController(&enemyAnim);
    auto& ai = o.addComponent<game::EnemyAI>();
    ai.Speed = 0;
    o.setActive(true);
    return ai;
  };
  struct Case {
    const char* what;
    Vec3 at;
    bool lands;
  };
  const Case cases[] = {
      {"right in front", {0, 0, 1.2f}, true},
      {"ahead, a step away", {0, 0, 2.2f}, true},
      {"ahead, out of reach", {0, 0, 3.0f}, false},
      {"ahead and to the side, inside the cone", {1.0f, 0, 1.5f}, true},
      {"beside", {1.5f, 0, 0}, false},
      {"behind", {0, 0, -1.2f}, false},
  };
  robot->transform().setPosition({0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::EnemyAI& target = enemyAt(c.what, c.at);
    frames(1, kFrame);
    const int before = fighter->blowsLanded;
    spark->setActive(false);
    punch();
    EXPECT_EQ(fighter->blowsLanded - before, c.lands ? 1 : 0);
    EXPECT_EQ(spark->activeSelf(), c.lands) << "the spark shows exactly when a blow lands";
    EXPECT_EQ(crash->oneShotCount() > 0, c.lands) << "and so does the hit sound";
    frames(10, kFrame);
    EXPECT_EQ(target.DeadCount, c.lands ? 1 : 0);
    EXPECT_FALSE(spark->activeSelf()) << "the spark goes after a moment";
    target.object().setActive(false);
  }

  game::EnemyAI& nearer = enemyAt("Nearer", {0, 0, 1.2f});
  game::EnemyAI& further = enemyAt("Further", {0, 0, 2.0f});
  game::EnemyAI& down = enemyAt("Down", {0, 0, 0.8f});
  down.IsDead = true;
  frames(1, kFrame);
  punch();
  frames(5, kFrame);
  EXPECT_EQ(nearer.DeadCount, 1);
  EXPECT_EQ(further.DeadCount, 0) << "one blow strikes one robot";
}

TEST_F(PlayerControllerTest, AnimationEventsShowTheJumpEffectAndHideTheSpark) {
  spark->setActive(true);
  robot->sendMessage("Expolsion");
  robot->sendMessage("DisableSpark");
  EXPECT_TRUE(jumpFx->activeSelf());
  EXPECT_FALSE(spark->activeSelf());
}

TEST_F(PlayerControllerTest, WithoutAJumpEffectChildTheStartStopsAtThatStep) {
  SceneObject& bare = scene().createObject("Bare");
  bare.setActive(false);
  bare.addComponent<Animator>();
  auto& pc = bare.addComponent<PlayerController>();
  pc.Spark = spark;
  spark->setActive(true);
  bare.setActive(true);
  frames(1, kFrame);
  EXPECT_TRUE(Log::contains("PlayerController.Start on Bare"));
  EXPECT_TRUE(spark->activeSelf()) << "the steps after the missing child did not run";
  EXPECT_FALSE(pc.myAnimator);
}

}  // namespace
}  // namespace shift::testing

/*
 * Drives a state machine from an in-memory JSON library and checks which state it is in, which
 * events it fires, and how its curves move an object or its fields. The fixture puts the animator
 * on a Robot next to a probe that records event calls; cases set parameters, then let frames()
 * evaluate transitions and advance the clips. Several cases first run a frame of 1e-6 s: it enters
 * the wanted state with practically no playing time, so later frame counts translate into clip
 * time.
 */
#include <gtest/gtest.h>

#include "AnimTestTypes.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "support/AllocationCounter.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// The numbers carry the expectations below. T.Walk moves the root 2 units along z in 1 s and has
// its event halfway; T.Punch has its event exactly at its end; T.Tick has one at time 0, which
// comes round again at each 0.1 s wrap. Walk to Idle is the one transition with a blend duration,
// and Punch leaves by exit time instead of a condition.
constexpr const char* kLibrary = R"({
  "clips": [
    {"name": "T.Idle", "length": 1, "loop": true,
     "curves": [{"path": "Arm", "property": "localRotation", "z": [[0, 0], [1, 0]]}]},
    {"name": "T.Walk", "length": 1, "loop": true,
     "curves": [{"path": "", "property": "localPosition", "z": [[0, 0], [1, 2]]}],
     "events": [{"time": 0.5, "function": "Expolsion"}]},
    {"name": "T.Punch", "length": 0.5,
     "events": [{"time": 0.5, "function": "Hit", "arg": 3}]},
    {"name": "T.Fade", "length": 1,
     "curves": [{"path": "", "property": "AnimFieldProbe.color.a", "keys": [[0, 0], [1, 1]]},
                {"path": "", "property": "AnimFieldProbe.amount", "keys": [[0, 0], [1, 10]]}]},
    {"name": "T.Tick", "length": 0.1, "loop": true, "events": [{"time": 0, "function": "Expolsion"}]}
  ],
  "controllers": [
    {"name": "T.Robot", "defaultState": "Idle",
     "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Speed", "type": "float"},
                    {"name": "Punch", "type": "trigger"}, {"name": "Level", "type": "int"}],
     "states": [{"name": "Idle", "clip": "T.Idle"}, {"name": "Walk", "clip": "T.Walk"},
                {"name": "Run", "clip": "T.Walk", "speed": 2}, {"name": "Punch", "clip": "T.Punch"},
                {"name": "Level2", "clip": "T.Idle"}],
     "transitions": [
       {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "If"}]},
       {"from": "Walk", "to": "Idle", "duration": 0.5, "conditions": [{"parameter": "Walk", "mode": "IfNot"}]},
       {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 5}]},
       {"from": "Any", "to": "Punch", "conditions": [{"parameter": "Punch", "mode": "If"}]},
       {"from": "Punch", "to": "Idle", "exitTime": 1},
       {"from": "Idle", "to": "Level2", "conditions": [{"parameter": "Level", "mode": "Equals", "threshold": 2}]}]},
    {"name": "T.Fader", "states": [{"name": "Fade", "clip": "T.Fade"}]},
    {"name": "T.Ticker", "states": [{"name": "Tick", "clip": "T.Tick"}]}
  ]})";

// Every case starts with an empty library, so each loads it.
void loadTestLibrary() {
  std::vector<std::string> errors;
  const bool ok = AnimationLibrary::global().loadText(kLibrary, "anim-test.json", errors);
  // Reports each load error before the assertion, so a broken library shows its cause and not just
  // a failed load.
  for (const auto& e : errors) ADD_FAILURE() << e;
  ASSERT_TRUE(ok);
}

class AnimatorFixture : public EngineTest {
 protected:
  // Table cases call this again for each row. That reloads the same text, which must not produce
  // errors, and adds another Robot; the members then point at the newest one while the earlier
  // robots stay in the scene.
  void SetUp() override {
    loadTestLibrary();
    robot = &scene().createObject("Robot");
    scene().createObject("Arm", robot);
    probe = &robot->addComponent<AnimEventProbe>();
    animator = &robot->addComponent<Animator>();
    animator->controller = "T.Robot";
  }
  SceneObject* robot = nullptr;
  AnimEventProbe* probe = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorFixture, ParametersKeepWhatWasSetAndUnknownNamesAreLoggedOnceAndIgnored) {
  animator->SetBool("Walk", true);
  animator->SetFloat("Speed", 2.5f);
  animator->SetInteger("Level", 7);
  EXPECT_TRUE(animator->GetBool("Walk"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
  EXPECT_EQ(animator->GetInteger("Level"), 7);

  // Taken after the valid calls, so the difference counts what the unknown name logs: one entry
  // for two sets and a get.
  const size_t before = Log::count();
  animator->SetBool("Fly", true);
  animator->SetBool("Fly", true);
  EXPECT_FALSE(animator->GetBool("Fly"));
  EXPECT_EQ(Log::count() - before, 1u);
  EXPECT_TRUE(Log::contains("controller has no parameter \"Fly\"", 0));
}

struct TransitionCase {
  const char* name;
  void (*drive)(Animator&);
  const char* expected;
};

TEST_F(AnimatorFixture, TransitionsFollowTheirConditions) {
  const TransitionCase cases[] = {
      {"nothing set stays in the default state", [](Animator&) {}, "Idle"},
      {"bool If", [](Animator& a) { a.SetBool("Walk", true); }, "Walk"},
      {"float Greater above threshold", [](Animator& a) { a.SetFloat("Speed", 6); }, "Run"},
      {"float Greater at threshold does not pass", [](Animator& a) { a.SetFloat("Speed", 5); }, "Idle"},
      {"int Equals", [](Animator& a) { a.SetInteger("Level", 2); }, "Level2"},
      {"trigger from any state", [](Animator& a) { a.SetTrigger("Punch"); }, "Punch"},
  };
  for (const TransitionCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Lets the animator settle in Idle first, since the rows test transitions out of it.
    frames(1);
    c.drive(*animator);
    frames(2);
    EXPECT_EQ(animator->currentStateName(), c.expected);
  }
}

TEST_F(AnimatorFixture, ATriggerIsConsumedAndExitTimeReturnsWhenTheClipHasPlayed) {
  frames(1);
  animator->SetTrigger("Punch");
  frames(1);
  EXPECT_EQ(animator->currentStateName(), "Punch");
  EXPECT_FALSE(animator->GetBool("Punch")) << "the transition consumed the trigger";
  frames(20);  // 0.33 s of a 0.5 s clip
  EXPECT_EQ(animator->currentStateName(), "Punch");
  // 35 frames make 0.58 s, so the 0.5 s clip has reached exit time 1, its end, and the state has
  // gone back.
  frames(15);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit:3"})) << "the event at the clip's end fired once";
}

TEST_F(AnimatorFixture, ABlendedTransitionWeighsInOverItsDuration) {
  animator->SetBool("Walk", true);
  // Idle to Walk has no duration, so two frames are enough to stand in Walk with no blend running.
  frames(2);
  animator->SetBool("Walk", false);
  frames(1);
  EXPECT_TRUE(animator->isInTransition());
  EXPECT_EQ(animator->nextStateName(), "Idle");
  frames(14);  // 15 frames = 0.25 s of 0.5 s
  EXPECT_NEAR(animator->transitionWeight(), 0.5f, 0.02f);
  frames(16);
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

struct EventCase {
  const char* name;
  const char* controller;
  int frameCount;
  double dt;
  size_t expectedCalls;
};

// The walk's event sits at 0.5 s of a 1 s loop: 20, 45 and 100 frames are 0.33, 0.75 and 1.67 s,
// which pass it zero, one and two times. The ticker's event returns every 0.1 s: 7 and 13 frames
// are 0.12 and 0.22 s, for one and two calls, and a single 0.3 s step must still deliver all
// three.
TEST_F(AnimatorFixture, EventsFireOncePerPassThroughTheirTime) {
  const EventCase cases[] = {
      {"before the event time", "T.Robot", 20, 1.0 / 60, 0},
      {"one pass", "T.Robot", 45, 1.0 / 60, 1},
      {"two loops, two passes", "T.Robot", 100, 1.0 / 60, 2},
      {"across a loop wrap", "T.Ticker", 7, 1.0 / 60, 1},
      {"across two loop wraps", "T.Ticker", 13, 1.0 / 60, 2},
      {"a large step passes a short loop three times", "T.Ticker", 1, 0.3, 3},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    animator->controller = c.controller;
    animator->SetBool("Walk", true);  // ignored (and logged) by the ticker
    frames(1, 1e-6);                  // enter Walk without playing into it
    // The ticker's event at time 0 already fires on entry; clearing leaves just the passes of the
    // measured frames.
    probe->calls.clear();
    frames(c.frameCount, c.dt);
    EXPECT_EQ(probe->calls.size(), c.expectedCalls);
  }
}

TEST_F(AnimatorFixture, AnEventWithoutReceiverIsLogged) {
  // Takes the fixture's robot and its probe out of play, leaving Lonely, which has no component to
  // receive the call.
  robot->setActive(false);
  SceneObject& other = scene().createObject("Lonely");
  auto& a = other.addComponent<Animator>();
  a.controller = "T.Ticker";
  frames(1);
  EXPECT_TRUE(Log::contains("animation event \"Expolsion\" of clip \"T.Tick\" at 0s has no receiver"));
}

TEST_F(AnimatorFixture, ADisabledAnimatorStandsStill) {
  animator->SetBool("Walk", true);
  frames(10);
  animator->setEnabled(false);
  const float t = animator->stateTime();
  // Half a second more would carry the walk over its event at 0.5 s, so the empty call list also
  // shows that nothing ran on.
  frames(30);
  EXPECT_FLOAT_EQ(animator->stateTime(), t);
  EXPECT_TRUE(probe->calls.empty());
  animator->setEnabled(true);
  frames(30);
  EXPECT_GT(animator->stateTime(), t);
}

TEST_F(AnimatorFixture, RootMotionMovesTheReceiverAlongTheObjectsFacing) {
  auto& sink = robot->addComponent<MotionSink>();
  animator->applyRootMotion = true;
  robot->transform().setRotation(math::euler(0, 90, 0));  // facing +x
  animator->SetBool("Walk", true);
  frames(1, 1e-6);
  frames(90);  // 1.5 s over a 1 s loop that walks 2 units: 3 units, across a wrap
  EXPECT_NEAR(sink.moved.x, 3.0f, 0.05f);
  EXPECT_NEAR(sink.moved.z, 0.0f, 0.01f);
  EXPECT_NEAR(robot->transform().position().x, 0.0f, 1e-5f) << "the receiver decides how to move";
  // Motion has to arrive in small steps, about one per frame, and not as one lump at the end.
  EXPECT_GT(sink.calls, 80);
}

TEST_F(AnimatorFixture, RootMotionWithoutReceiverMovesTheTransform) {
  animator->applyRootMotion = true;
  animator->SetBool("Walk", true);
  frames(1, 1e-6);
  // 0.5 s at 2 units per second, along world z because the robot is not turned.
  frames(30);
  EXPECT_NEAR(robot->transform().position().z, 1.0f, 0.05f);
}

TEST_F(AnimatorFixture, WithoutRootMotionTheRootCurvePosesTheObject) {
  animator->SetBool("Walk", true);
  frames(1, 1e-6);
  // Here the curve value itself is the position, so the wrap brings z back: 1.5 s is halfway
  // through the second loop, where the curve reads 1, not the 3 units that root motion would add
  // up.
  frames(90);
  EXPECT_NEAR(robot->transform().localPosition().z, 1.0f, 0.05f) << "1.5 s into a 1 s loop";
}

TEST_F(AnimatorFixture, PropertyCurvesDriveRegisteredFields) {
  auto& field = robot->addComponent<AnimFieldProbe>();
  animator->controller = "T.Fader";
  frames(1, 1e-6);
  frames(30);
  EXPECT_NEAR(field.color.a, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(field.color.r, 1.0f) << "only the alpha is animated";
  EXPECT_NEAR(field.amount, 5.0f, 0.2f);
  frames(60);
  EXPECT_FLOAT_EQ(field.color.a, 1.0f) << "a finished clip holds its last value";
}

TEST_F(AnimatorFixture, AnUnknownControllerIsLoggedAndTheAnimatorStaysStill) {
  animator->controller = "T.Nope";
  frames(5);
  EXPECT_TRUE(Log::contains("no animator controller named \"T.Nope\""));
  EXPECT_EQ(animator->currentStateName(), "");
}

}  // namespace
}  // namespace shift::testing

namespace shift::testing {
namespace {

TEST_F(AnimatorFixture, EvaluatingAllocatesNothingOnceRunning) {
  animator->SetBool("Walk", true);
  animator->applyRootMotion = true;
  frames(120);  // bound, walked through a few events and loop wraps
  // The probe's own list would otherwise grow inside the measured stretch and be counted against
  // the animator.
  probe->calls.reserve(64);
  AllocationCounter counter;
  // Calls the animator directly, so that allocations elsewhere in a frame stay out of the count.
  for (int i = 0; i < 120; ++i) animator->evaluate(1.0f / 60);
  EXPECT_EQ(counter.count(), 0u);
  EXPECT_GE(probe->calls.size(), 2u) << "events fired meanwhile";
}

}  // namespace
}  // namespace shift::testing

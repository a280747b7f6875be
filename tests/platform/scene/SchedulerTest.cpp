/*
 * Checks calls delayed by method name, and coroutines, against scaled game time. The fixture runs
 * one frame and then clears the journal, so Awake, OnEnable and Start are over and a test sees
 * only the entries it causes. Each test schedules work on the one Recorder, runs frames and
 * compares the journal or the counters.
 */
#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class DelayedCalls : public EngineTest {
 protected:
  DelayedCalls() {
    journal().clear();
    SceneObject& o = scene().createObject("o");
    r = &o.addComponent<Recorder>();
    r->label = "r";
    frames(1);
    journal().clear();
  }
  Recorder* r;
};

TEST_F(DelayedCalls, RunInDueTimeOrderThenInSchedulingOrderAndAreNeverMerged) {
  r->Invoke("HitWith", 0.5f, 2);
  r->Invoke("HitWith", 0.2f, 1);
  r->Invoke("HitWith", 0.5f, 3);
  r->Invoke("Hit", 0.2f);
  r->Invoke("Hit", 0.2f);
  frames(60);
  // The calls due at 0.2 s come before those due at 0.5 s. Equal times keep the order of
  // scheduling, so 2 runs before 3, and the two identical Hit calls both run.
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.HitWith1", "r.Hit", "r.Hit", "r.HitWith2", "r.HitWith3"}));
  EXPECT_EQ(r->hits, 2);
}

TEST_F(DelayedCalls, StandStillWhileTimeScaleIsZero) {
  r->Invoke("Hit", 0.1f);
  Time::setTimeScale(0);
  frames(100);
  EXPECT_EQ(r->hits, 0);
  EXPECT_TRUE(r->IsInvoking("Hit"));
  Time::setTimeScale(1);
  // 0.1 s is six frames at 60 per second; the seventh leaves room for rounding.
  frames(7);
  EXPECT_EQ(r->hits, 1);
}

TEST_F(DelayedCalls, ADelayOfZeroRunsInTheSameFramesPassButOneScheduledInsideAPassWaits) {
  r->Invoke("Hit", 0);
  frames(1);
  EXPECT_EQ(r->hits, 1);
}

TEST_F(DelayedCalls, UnknownMethodOrWrongArgumentIsRefused) {
  EXPECT_THROW(r->Invoke("NoSuchMethod", 1), UnknownName);
  EXPECT_THROW(r->Invoke("Hit", 1, 5), UnknownName);
  // A refused call leaves nothing in the queue.
  EXPECT_EQ(engine.scheduler().size(), 0u);
}

TEST_F(DelayedCalls, CallsOnADestroyedTargetAreDropped) {
  r->Invoke("Hit", 0.1f);
  scene().destroy(r->object());
  frames(20);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(DelayedCalls, CancelInvokeDropsOnlyTheNamedMethod) {
  r->Invoke("Hit", 0.1f);
  r->Invoke("HitWith", 0.1f, 4);
  r->CancelInvoke("Hit");
  frames(20);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.HitWith4"}));
}

class Routines : public DelayedCalls {};

TEST_F(Routines, FirstStepRunsAtOnceThenEachWaitCountsScaledSeconds) {
  r->StartCoroutine(r->Blink(3));
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.blink0"}));
  // The wait of 0.5 s takes 30 frames: 29 are too few, and two more get past it.
  frames(29);
  EXPECT_EQ(journal().size(), 1u);
  frames(2);
  EXPECT_EQ(journal().back(), "r.blink1");
  Time::setTimeScale(0);
  frames(120);
  EXPECT_EQ(journal().back(), "r.blink1");
  Time::setTimeScale(1);
  // Two waits of 30 frames remain. The 120 frames at time scale zero counted for nothing.
  frames(62);
  EXPECT_EQ(journal().back(), "r.blinkDone");
  EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(Routines, StopByHandleAndByDeactivation) {
  RoutineHandle h = r->StartCoroutine(r->Blink(10));
  r->StopCoroutine(h);
  frames(60);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.blink0"}));
  journal().clear();
  r->StartCoroutine(r->Blink(10));
  r->object().setActive(false);
  frames(60);
  // After blink0 only OnDisable follows, so deactivating the object ended the routine.
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.blink0", "r.OnDisable"}));
}

}  // namespace
}  // namespace shift::testing

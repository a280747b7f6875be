// The hull's water: which hits open leaks, inflow against pumps and repairs, the bars, the
// sluggish controls, the warning and the jam, the repair touches, the end of a flooding run and
// the fresh run a later leak starts.
#include "game/submarine/LeakController.h"

#include <gtest/gtest.h>

#include "SubmarineRig.h"
#include "game/state/SavedKeys.h"
#include "platform/core/Log.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Runs hull floods on the rig from SubmarineRigTest. A hit on a weak enough hull adds 6 to
// currentFillRate, each frame adds inflow to amountLeaked, repair brings the rate down, and the
// run ends once the rate is below zero. Tests set the health first, then hit, then step frames. To
// reach a state quickly they also write the controller's fields directly, and a frame must follow
// before the bars, warning or controls show the change.
class LeakControllerTest : public SubmarineRigTest {
 protected:
  LeakControllerTest() {
    build();
    start();
  }
  // Goes through the damage controller rather than opening a leak directly; the default amount of
  // 0 leaves the health set by healthTo() to decide the outcome.
  void hit(float amount = 0) { damage->DoDamage(amount, {0, 0, 4}, {0, 0, 1}, true); }
  // The fraction of the screen as a finger position.
  void finger(float vx, float vy, bool down) {
    const float x = vx * Screen::width(), y = vy * Screen::height();
    if (down)
      InputFeed::pointerDown(0, x, y);
    else
      InputFeed::pointerUp(0, x, y);
    // The touch is only queued until a frame runs, so callers can check its effect as soon as this
    // returns.
    frames(1);
  }
  // Frames until the flooding run ends (or the limit).
  int framesUntilSealed(int limit = 10000) {
    // Returns the limit itself when the run never ends, so a leak that does not seal fails the
    // caller's check instead of hanging the test.
    int n = 0;
    while (leaks->leakCoroutineRunning && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(LeakControllerTest, HitsOpenLeaksOnlyAtOrBelowTheHealthThreshold) {
  struct Case {
    float healthPercent;
    bool leaks;
  };
  // 50.5 and 50 bracket the threshold and show that it is inclusive.
  for (const Case c : {Case{80, false}, Case{50.5f, false}, Case{50, true}, Case{10, true}}) {
    SCOPED_TRACE(c.healthPercent);
    healthTo(c.healthPercent);
    const float before = leaks->currentFillRate;
    hit();
    frames(1);
    // A leak starts a fresh run from an inflow of 0; no leak leaves the inflow as it was.
    EXPECT_NEAR(leaks->currentFillRate, c.leaks ? 6 : before, 1e-4f);
    EXPECT_EQ(leaks->leakCoroutineRunning, c.leaks);
    EXPECT_EQ(count("Spray"), c.leaks ? 1 : 0);
    if (c.leaks) {
      EXPECT_EQ(scene().findWithTag("Spray")->transform().parent(), &sub->transform()) << "sprays ride the hull";
      EXPECT_NEAR(scene().findWithTag("Spray")->getComponent<ParticleSystem>()->rateOverTime, 60, 1e-3f);
    }
    // Seal and clear for the next case.
    leaks->currentFillRate = -1;
    // The negative rate needs frames to end the run and remove its spray; otherwise the case at 10
    // would also count the spray left from the case at 50.
    frames(2);
    leaks->amountLeaked = 0;
  }
}

TEST_F(LeakControllerTest, TwoLeaksFloodTwiceAsFastAndTakeTwiceAsLongToSeal) {
  struct Case {
    int leaks;
  };
  // Indexed by the number of leaks, so slot 0 stays unused.
  int sealFrames[3] = {};
  for (const Case c : {Case{1}, Case{2}}) {
    SCOPED_TRACE(c.leaks);
    leaks->amountLeaked = 0;
    healthTo(40);
    // Both hits land before any frame runs, so the second adds to a live run: 6 + 6 = 12.
    for (int i = 0; i < c.leaks; ++i) hit();
    EXPECT_NEAR(leaks->currentFillRate, 6.0f * c.leaks, 1e-4f);
    EXPECT_NEAR(leaks->fillRateThisInstance, 6.0f * c.leaks, 1e-4f);
    EXPECT_EQ(count("Spray"), c.leaks);
    // Sixty frames of 1/60 s make one second, giving 6 or 12 units of water; the tolerance allows
    // for a frame or so of inflow either way.
    frames(60);
    EXPECT_NEAR(leaks->amountLeaked, 6.0f * c.leaks, 0.3f) << "one second of inflow";
    leaks->BeginLeakRepair({0.5f, 0.5f, 0});
    sealFrames[c.leaks] = framesUntilSealed();
    // Sprays are counted one frame after the run has ended, not in the same frame.
    frames(1);
    EXPECT_EQ(count("Spray"), 0) << "sealed leaks stop spraying";
    // Repair left on would cut the inflow during the next case's measured second.
    leaks->EndLeakRepair();
  }
  // 6 per second of inflow per leak against 3 per second of repair: 2 s and 4 s.
  EXPECT_NEAR(sealFrames[1], 120, 2);
  EXPECT_NEAR(sealFrames[2], 2 * sealFrames[1], 2);
}

TEST_F(LeakControllerTest, ALeakAfterSealingFloodsTheHullAgainFromZeroInflow) {
  healthTo(40);
  hit();
  leaks->BeginLeakRepair({0.5f, 0.5f, 0});
  framesUntilSealed();
  leaks->EndLeakRepair();
  ASSERT_FALSE(leaks->leakCoroutineRunning);
  // A run stops only after the rate has passed zero, so a small negative rest remains; the next
  // hit must not start from it.
  ASSERT_LT(leaks->currentFillRate, 0);
  const float water = leaks->amountLeaked;
  hit();
  EXPECT_TRUE(leaks->leakCoroutineRunning) << "a fresh flooding run";
  EXPECT_NEAR(leaks->currentFillRate, 6, 1e-4f) << "the old run's undershoot is not carried over";
  EXPECT_NEAR(leaks->fillRateThisInstance, 6, 1e-4f);
  frames(60);
  // Sealing stops the inflow but keeps the water, so the new run adds its 6 to what was already
  // there.
  EXPECT_NEAR(leaks->amountLeaked, water + 6, 0.3f);
  EXPECT_EQ(count("Spray"), 1) << "the new leak sprays";
}

TEST_F(LeakControllerTest, FloodedHullSlowsTheControlsAndPumpsNeverGoBelowEmpty) {
  struct Case {
    float water;
    float pitchRate;  // at full input, with dry 60 and damaged 20
  };
  // Order matters. 75 lies halfway between 50 and 100, so the rate is halfway between 60 and 20,
  // which is 40. The last case expects 20 because 50 changes nothing and the rate from 100 stays.
  for (const Case c : {Case{75, 40}, Case{100, 20}, Case{50, 20 /* left as it was */}}) {
    SCOPED_TRACE(c.water);
    leaks->amountLeaked = c.water;
    frames(1);
    EXPECT_NEAR(controller->currentMaxTurningStrengthX, c.pitchRate, 0.05f);
  }
  // A rate of 30 over a frame of 1/60 s is 0.5, more than the 0.2 left, so without a floor the
  // water would end at -0.3.
  leaks->drainRate = 30;
  leaks->amountLeaked = 0.2f;
  frames(1);
  EXPECT_EQ(leaks->amountLeaked, 0);
  frames(1);
  EXPECT_EQ(leaks->amountLeaked, 0);
}

TEST_F(LeakControllerTest, TheWaterBarSlidesUpAndTheRepairBarShowsWhatIsLeftToSeal) {
  struct Case {
    float water;
    float barY;
  };
  // The bar sits at -200 + 2 * water and stops at 0: 25 gives -150, and 150 gives 0 rather than
  // 100.
  for (const Case c : {Case{0, -200}, Case{25, -150}, Case{100, 0}, Case{150, 0}}) {
    SCOPED_TRACE(c.water);
    leaks->amountLeaked = c.water;
    frames(1);
    EXPECT_NEAR(waterFill->localPosition().y, c.barY, 0.5f);
    leaks->amountLeaked = 0;
    frames(1);
  }
  EXPECT_NEAR(repairFill->localPosition().x, 0, 1e-3f) << "no leak: nothing to seal";
  healthTo(40);
  hit();
  frames(1);
  EXPECT_NEAR(repairFill->localPosition().x, -100, 1e-3f) << "unrepaired: full length";
  // Only the current rate is changed; fillRateThisInstance stays at 6, and the bar shows their
  // ratio: 3 / 6 of -100 is -50.
  leaks->currentFillRate = 3;
  frames(1);
  EXPECT_NEAR(repairFill->localPosition().x, -50, 1e-3f) << "half repaired";
}

TEST_F(LeakControllerTest, TheWarningShowsAboveTheDrowningLevelAndJamsTheWeapons) {
  struct Case {
    float water;
    bool shown;
  };
  EXPECT_FALSE(warning->object().activeSelf()) << "hidden at the start";
  // The two cases at exactly 75 expect opposite results, since each keeps the state of the case
  // before it. Reordering the table would break them.
  for (const Case c : {Case{80, true}, Case{75, true /* exactly at the level: unchanged */}, Case{70, false},
                       Case{75, false /* unchanged */}, Case{76, true}}) {
    SCOPED_TRACE(c.water);
    leaks->amountLeaked = c.water;
    frames(1);
    EXPECT_EQ(warning->object().activeSelf(), c.shown);
    EXPECT_EQ(leaks->warningMessageDisplaying, c.shown);
  }
  EXPECT_TRUE(weapons->torpedosJammed);
}

TEST_F(LeakControllerTest, RepairTouchesCountOnlyInsideTheRepairArea) {
  struct Case {
    const char* what;
    bool flooding;
    Vec2 down, up;
    bool repairingAfterDown, repairingAfterUp;
  };
  // The area's left edge is at 0.25 of the width and does not count as inside. Only a release
  // inside the area ends a repair, which is why the third row still repairs afterwards.
  const Case cases[] = {
      {"down and up inside", true, {0.5f, 0.5f}, {0.5f, 0.5f}, true, false},
      {"down outside", true, {0.1f, 0.5f}, {0.5f, 0.5f}, false, false},
      {"up outside keeps repairing", true, {0.5f, 0.5f}, {0.9f, 0.9f}, true, true},
      {"on the area's edge is outside", true, {0.25f, 0.5f}, {0.5f, 0.5f}, false, false},
      {"no flooding: nothing", false, {0.5f, 0.5f}, {0.5f, 0.5f}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The row released outside leaves the repair on, so each row ends it first.
    leaks->EndLeakRepair();
    // The indicator fades gradually, so a leftover alpha could still be above 0.5 when the next
    // row expects it hidden.
    repairGroup->alpha = 0;
    // At 1000 per second the three frames of a row bring in about 50 units, so without this reset
    // the hull would be overfull by the third row.
    leaks->amountLeaked = 0;
    if (c.flooding && !leaks->leakCoroutineRunning) {
      healthTo(40);
      hit();
      leaks->currentFillRate = 1000;  // a long run for the whole table
    }
    if (!c.flooding && leaks->leakCoroutineRunning) {
      // The last row needs a hull with no run going, and a negative rate ends it without
      // repairing.
      leaks->currentFillRate = -1;
      frames(2);
    }
    finger(c.down.x, c.down.y, true);
    EXPECT_EQ(leaks->repairing, c.repairingAfterDown);
    EXPECT_EQ(repairGroup->alpha > 0.5f, c.repairingAfterDown) << "the indicator shows at the finger";
    finger(c.up.x, c.up.y, false);
    EXPECT_EQ(leaks->repairing, c.repairingAfterUp);
    frames(1);
  }
}

TEST_F(LeakControllerTest, TheRepairIndicatorSitsAtTheFingerRaisedByItsOffset) {
  healthTo(40);
  hit();
  leaks->BeginLeakRepair({0.75f, 0.25f, 0});
  // Read without a frame in between, as BeginLeakRepair() places the indicator itself. Positions
  // count from the screen's centre: x is 960 - 640 = 320, y is 180 - 360 + 40 = -140.
  const Vec3 p = repairGroup->object().getComponent<RectTransform>()->localPosition();
  EXPECT_NEAR(p.x, 0.75f * 1280 - 640, 1e-3f);
  EXPECT_NEAR(p.y, 0.25f * 720 - 360 + 40, 1e-3f);
  leaks->EndLeakRepair();
  // 15 frames are 0.25 s, which at 2 per second takes 0.5 off a full alpha of 1.
  frames(15);
  EXPECT_NEAR(repairGroup->alpha, 0.5f, 0.05f) << "fades at 2 per second once released";
}

TEST_F(LeakControllerTest, AnOverfullHullEndsTheGameOnceWhileDieIsCalledEveryFrame) {
  store().setInt(game::keys::GamePoints, 4);
  store().setInt(game::keys::Points, 10);
  healthTo(40);
  hit();
  leaks->amountLeaked = 101;
  // Several frames, so that repeated deaths would show: paying the 4 points each time would give
  // 14, 18, then 22.
  frames(3);
  EXPECT_TRUE(damage->died());
  EXPECT_EQ(store().getInt(game::keys::Points), 14) << "the game's points count once";
  EXPECT_EQ(logLines("Total : 14"), 1);
  EXPECT_EQ(logLines("Scene 'GameOver'"), 1) << "one scene change asked for";
}

}  // namespace
}  // namespace shift::testing

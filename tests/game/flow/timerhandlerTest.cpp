/*
 * Follows a level's countdown from its clock text to the loss at zero. The fixture links the timer
 * and the controller both ways: the timer asks the controller for the loss, and the controller's
 * continue sets the timer back to three minutes. The timer's first frame sets six minutes and
 * takes over the controller's reference, so tests run a frame before they change the remaining
 * time. The last tests press its buttons, which load a scene or just log.
 */
#include "game/flow/timerhandler.h"

#include <gtest/gtest.h>

#include <string>

#include "game/flow/GameControllerMain.h"
#include "MenuScenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace shift::testing {
namespace {
using namespace shift::platform;
using game::timerhandler;

TEST(timerhandlerClock, ShowsWholeMinutesAndSecondsTruncatedTowardZeroWithTwoDigitsEach) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Minutes and seconds are each cut toward zero: 359.98 is 5 minutes and 59.98 seconds, so 05:59.
  // Below zero both parts carry the sign in front of their two digits, so -65 gives -01:-05.
  // Minutes are not capped at two digits, as 6000 / 60 = 100 shows.
  const Case cases[] = {
      {360.0f, "06:00"}, {359.98f, "05:59"}, {180.0f, "03:00"},  {179.99f, "02:59"},
      {60.0f, "01:00"},  {59.9f, "00:59"},   {59.5f, "00:59"},   {0.4f, "00:00"},
      {0.0f, "00:00"},   {-0.02f, "00:00"},  {-1.5f, "00:-01"},  {-65.0f, "-01:-05"},
      {3599.9f, "59:59"}, {6000.0f, "100:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(timerhandler::clockText(c.seconds), c.text) << c.seconds << " s";
}

// The gameplay scene as the timer sees it: its label and the controller it ends the level
// through. The controller's object stays inactive, so only the loss it is asked for runs.
class timerhandlerTest : public MenuScenesTest {
 protected:
  timerhandlerTest() : MenuScenesTest("Gameplay", 5) {
    SceneObject& controller = make("GameController", false);
    gcm = &controller.addComponent<game::GameControllerMain>();
    SceneObject& music = make("Music", false);
    auto& musicSource = music.addComponent<AudioSource>();
    // Set while the object is inactive, because activation is when a source with playOnAwake would
    // begin to play.
    musicSource.playOnAwake = false;
    music.setActive(true);
    gcm->BGMusic = &musicSource;
    gcm->levelFailCLip = "lose";
    gcm->watchvideodialog = &make("WatchVideo", false);

    label = &make("TimerText").addComponent<Text>();
    timer = &make("Timer").addComponent<timerhandler>();
    timer->timer = label;
    timer->gcmm = gcm;
    gcm->tmh = timer;
  }

  // Runs the frames that take the remaining time from 0.01 s to -0.02 s.
  void runOut() {
    // Call this only after the timer's first frame, which would overwrite the 0.01 with six
    // minutes. The result, -0.02, is below zero but still reads 00:00.
    timer->time = 0.01f;
    frames(1, 0.03);
  }

  game::GameControllerMain* gcm = nullptr;
  Text* label = nullptr;
  timerhandler* timer = nullptr;
};

TEST_F(timerhandlerTest, StartsFromSixMinutesWhateverTheSceneGaveAndCountsDownInGameTime) {
  // This value must be lost: the first frame sets 360 and then already counts down by 1/60 s,
  // leaving 359.98, which is cut to 05:59.
  timer->time = 42;
  frames(1);
  EXPECT_NEAR(timer->time, 360.0f - 1.0f / 60.0f, 1e-4f);
  EXPECT_EQ(label->text, "05:59");
  EXPECT_EQ(timer->timeFormat, "05:59");

  frames(3600);  // one more minute
  EXPECT_EQ(label->text, "04:59");

  // At time scale 0 a frame takes nothing off, so the two values can be compared exactly.
  Time::setTimeScale(0);
  const float stopped = timer->time;
  frames(30);
  EXPECT_EQ(timer->time, stopped);
}

TEST_F(timerhandlerTest, RunningOutLosesTheLevelOnceAndStopsTime) {
  frames(1);
  runOut();
  EXPECT_EQ(label->text, "00:00");
  EXPECT_TRUE(timerhandler::timerval);
  EXPECT_TRUE(gcm->watchvideodialog->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(logLinesWith("Time Up"), 1);

  // The remaining time is still below zero, so without a latch each further frame would lose
  // again. Hiding the dialog by hand makes a second loss visible.
  gcm->watchvideodialog->setActive(false);
  frames(20);
  EXPECT_EQ(logLinesWith("Time Up"), 1);
  EXPECT_FALSE(gcm->watchvideodialog->activeSelf());
}

TEST_F(timerhandlerTest, AContinueCountsFromThreeMinutesAndASecondRunOutLosesAgain) {
  frames(1);
  runOut();
  // The continue sets 180 s and lets time run again; one frame later 179.98 is left, shown as
  // 02:59. It must also clear the run-out latch, or the second run-out below would log nothing.
  gcm->rewardedforvideoo();  // a watched video after the timer ran out
  frames(1);
  EXPECT_EQ(label->text, "02:59");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(gcm->watchvideodialog->activeSelf());

  runOut();
  EXPECT_EQ(logLinesWith("Time Up"), 2);
  EXPECT_TRUE(gcm->watchvideodialog->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

// Timed levels each keep a timer under their mission object; the controller points at the
// first in the scene data, so the timer that starts takes the controller's reference.
TEST_F(timerhandlerTest, TheTimerOfTheLevelBeingPlayedIsTheOneAContinueResets) {
  // Inactive, so this timer never starts and never claims the controller's reference for itself.
  SceneObject& other = make("OtherLevelTimer", false);
  auto& otherTimer = other.addComponent<timerhandler>();
  otherTimer.timer = &make("OtherText").addComponent<Text>();
  otherTimer.gcmm = gcm;
  // Replaces the fixture's link before the first frame, in which the active timer has to put
  // itself there.
  gcm->tmh = &otherTimer;  // the scene data's reference, to another level's timer
  frames(1);
  EXPECT_EQ(gcm->tmh.getOrNull(), timer);
  runOut();
  gcm->rewardedforvideoo();
  frames(1);
  EXPECT_EQ(label->text, "02:59");
}

TEST_F(timerhandlerTest, WithoutAControllerTheRunOutIsMarkedButTimeGoesOn) {
  // The timer marks the run-out and logs the missing reference once, but the loss and the stopping
  // of time come through the controller, so neither happens.
  timer->gcmm = nullptr;
  frames(1);
  runOut();
  EXPECT_TRUE(timerhandler::timerval);
  EXPECT_EQ(logLinesWith("timerhandler.Update on Timer"), 1);
  EXPECT_EQ(logLinesWith("Time Up"), 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(timerhandlerTest, ButtonsLoadTheMainMenuByIndexOrTheLoadedSceneAgain) {
  struct Case {
    void (*button)(timerhandler&);
    const char* scene;
  };
  const Case cases[] = {{[](timerhandler& t) { t.MainMenu(); }, "MainMenu"},
                        {[](timerhandler& t) { t.RestartBtn(); }, "Gameplay"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The first button replaces the active scene, so each case starts from a new one and needs its
    // own timer; the fixture's pointer belongs to the scene being replaced.
    engine.scenes().setActiveScene(std::make_unique<Scene>("Gameplay", 5));
    timer = &make("Timer").addComponent<timerhandler>();
    const int loads = engine.scenes().loadCount();
    c.button(*timer);
    frames(1);
    EXPECT_EQ(engine.scenes().loadCount(), loads + 1);
    EXPECT_EQ(sceneName(), c.scene);
    // The scene set by hand is also called Gameplay, so the name alone would not prove a reload.
    // Nothing here creates a root object in it, so finding one does.
    EXPECT_NE(scene().find(std::string(c.scene) + "Root"), nullptr);
  }
}

TEST_F(timerhandlerTest, TheRewardedVideoButtonOnlyLogs) {
  frames(1);
  const int loads = engine.scenes().loadCount();
  timer->rewadredvideo();
  frames(1);
  EXPECT_EQ(logLinesWith("Rewarded video btn click"), 1);
  EXPECT_FALSE(AdvertisingService::instance().card().shown);
  EXPECT_EQ(engine.scenes().loadCount(), loads);
}

}  // namespace
}  // namespace shift::testing

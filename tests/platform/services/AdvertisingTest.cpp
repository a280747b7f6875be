/*
 * Checks which advertising card comes up, how its countdown runs, and when its result reaches the
 * caller. A test asks for an ad, lets time pass through engine frames or by advancing the service
 * directly, then reads the card and the collected results. Results arrive in a later frame than
 * the request, so a test has to run frames before it expects one. By default the policy decides
 * how a card ends; after setInteractive(true) the card waits for a click or for a call to close,
 * skip or leave.
 */
#include "platform/services/Advertising.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "support/AllocationCounter.h"
#include "support/TestEngine.h"

namespace shift::testing {

// Receives a rewarded video's result by name, as the game's screens do.
class AdResultReceiver : public platform::Behaviour {
  SHIFT_CLASS(AdResultReceiver, platform::Behaviour)

 public:
  int calls = 0;
  bool watched = false;
  std::string network;
  // The parameters have to fit what the service passes: whether the video was watched, and the
  // network's name.
  void CompleteMethod1(bool completed, std::string advertiser) {
    ++calls;
    watched = completed;
    network = advertiser;
  }
};
// Without this registration the name given to showRewardedVideo would not lead to the method.
SHIFT_REGISTER(AdResultReceiver) { r.method<&AdResultReceiver::CompleteMethod1>("CompleteMethod1"); }

namespace {
using namespace shift::platform;

struct Result {
  bool watched;
  std::string network;
  // Lets a test compare the frame of the answer with the frame of the request.
  long frame;
};

class Advertising : public EngineTest {
 protected:
  // Shows a video whose result lands in results_, stamped with the frame it came in.
  void showVideo() {
    ads.showRewardedVideo([this](bool watched, const std::string& network) {
      results.push_back({watched, network, engine.time().frameCount});
    });
  }
  // Runs frames until a result came or limit frames passed.
  void framesUntilResult(int limit = 1000) {
    // The limit ends the loop when no result ever comes, so the size check after it fails instead
    // of the test hanging.
    for (int i = 0; i < limit && results.empty(); ++i) frames(1);
  }
  AdvertisingService& ads = AdvertisingService::instance();
  std::vector<Result> results;
};

TEST_F(Advertising, RewardedVideoResultFollowsThePolicyAndComesInALaterFrame) {
  struct Case {
    AdPolicy policy;
    bool available;
    bool cardShown;
    bool watched;
  };
  const Case cases[] = {
      {AdPolicy::Watch, true, true, true},
      {AdPolicy::Skip, true, true, false},
      {AdPolicy::Unavailable, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(adPolicyName(c.policy));
    // All cases use the same service, so the card and policy of the previous case are reset and
    // its results cleared.
    ads.reset();
    results.clear();
    ads.setPolicy(c.policy);
    EXPECT_EQ(ads.isRewardedVideoAvailable(), c.available);
    frames(1);
    long askedIn = engine.time().frameCount;
    showVideo();
    EXPECT_TRUE(results.empty()) << "the result must never come inside the call";
    EXPECT_EQ(ads.card().shown, c.cardShown);
    framesUntilResult();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].watched, c.watched);
    EXPECT_EQ(results[0].network, "house");
    // Strictly greater: an answer within the frame of the request would fail. This also holds for
    // Unavailable, which shows no card and still answers.
    EXPECT_GT(results[0].frame, askedIn);
    EXPECT_FALSE(ads.card().shown);
    // A few more frames give a second, unwanted result the chance to show up.
    frames(3);
    EXPECT_EQ(results.size(), 1u) << "one result per video";
  }
}

TEST_F(Advertising, AWatchedVideoRunsItsWholeCountdownFirst) {
  showVideo();
  EXPECT_EQ(ads.card().kind, AdKind::RewardedVideo);
  EXPECT_FALSE(ads.card().skipAllowed);
  frames(60 * 4);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(ads.card().shown);
  // 240 frames are about 4 seconds; one second left means the countdown takes 5 in all.
  EXPECT_NEAR(ads.card().secondsLeft, 1.0f, 0.05f);
  framesUntilResult();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].watched);
}

TEST_F(Advertising, TheCountdownRunsOnRealTimeWhileTheGameIsPaused) {
  Time::setTimeScale(0);
  showVideo();
  // Ten seconds of frames for a countdown of five. On scaled time it would never end here, because
  // the scale is zero.
  framesUntilResult(60 * 10);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].watched);
}

TEST_F(Advertising, AResultByNameReachesTheReceiversMethod) {
  auto& receiver = scene().createObject("Shop").addComponent<AdResultReceiver>();
  ads.showRewardedVideo(receiver, "CompleteMethod1");
  // Here the result goes to the receiver and not into results, so the loop watches its call
  // counter.
  for (int i = 0; i < 1000 && receiver.calls == 0; ++i) frames(1);
  EXPECT_EQ(receiver.calls, 1);
  EXPECT_TRUE(receiver.watched);
  EXPECT_EQ(receiver.network, "house");
}

TEST_F(Advertising, AResultForADestroyedReceiverIsDroppedWithALogLine) {
  SceneObject& o = scene().createObject("Shop");
  ads.showRewardedVideo(o.addComponent<AdResultReceiver>(), "CompleteMethod1");
  scene().destroy(o);
  // Six seconds outlast the video, so its result has come due by then, with the receiver long
  // destroyed. Nothing stays pending, and the drop leaves a log line.
  frames(60 * 6);
  EXPECT_EQ(ads.pendingResults(), 0u);
  EXPECT_TRUE(Log::contains("result for CompleteMethod1 dropped"));
}

TEST_F(Advertising, AVideoAskedForWhileAnAdIsUpIsNotWatched) {
  ads.showInterstitial();
  showVideo();
  frames(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].watched);
  // The interstitial keeps its place; the video asked for meanwhile is answered as not watched,
  // without a card of its own.
  EXPECT_EQ(ads.card().kind, AdKind::Interstitial);
}

TEST_F(Advertising, TheInterstitialSkipButtonClosesItAtOnce) {
  ads.setInteractive(true);
  ads.showInterstitial();
  ASSERT_TRUE(ads.card().shown);
  EXPECT_EQ(ads.card().kind, AdKind::Interstitial);
  EXPECT_TRUE(ads.card().skipAllowed);
  frames(1);
  // skip() reports whether it closed something, so the second call returns false.
  EXPECT_TRUE(ads.skip());
  EXPECT_FALSE(ads.card().shown);
  EXPECT_FALSE(ads.skip()) << "nothing left to skip";
}

TEST_F(Advertising, AnInterstitialClosesByItselfUnderWatchAndIsNeverShownWhenUnavailable) {
  ads.showInterstitial();
  // Two frames more than the card's length leave room for rounding.
  frames(static_cast<int>(AdvertisingService::kInterstitialSeconds * 60) + 2);
  EXPECT_FALSE(ads.card().shown);
  ads.setPolicy(AdPolicy::Unavailable);
  ads.showInterstitial();
  EXPECT_FALSE(ads.card().shown);
  EXPECT_TRUE(Log::contains("no interstitial to show"));
}

TEST_F(Advertising, APersonClosesTheVideoOnlyAfterItsCountdown) {
  ads.setInteractive(true);
  showVideo();
  frames(60);
  // After one second the close button is not there yet, so close() and a click on its place are
  // both refused.
  EXPECT_FALSE(ads.close()) << "no close button during the countdown";
  EXPECT_FALSE(ads.clickAt({0.9f, 0.9f}));
  // Six seconds in total, past the countdown of five. The card stays up because nobody has closed
  // it, and closing it now counts as watched.
  frames(60 * 5);
  EXPECT_TRUE(ads.card().shown) << "a person closes it, not the policy";
  EXPECT_TRUE(ads.card().closeAllowed);
  EXPECT_FALSE(ads.clickAt({0.1f, 0.1f})) << "outside the button";
  EXPECT_TRUE(ads.clickAt({0.9f, 0.9f}));
  framesUntilResult(2);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].watched);
}

TEST_F(Advertising, LeavingAVideoEarlyCountsAsNotWatched) {
  ads.setInteractive(true);
  showVideo();
  frames(30);
  EXPECT_TRUE(ads.leave());
  // Leaving takes effect at once, but its result still waits for the next frame.
  EXPECT_TRUE(results.empty());
  frames(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].watched);
}

TEST_F(Advertising, APersonClosesAnyCardFromTwoSecondsOnAndAVideoClosedEarlyPaysNothing) {
  ads.setInteractive(true);
  showVideo();
  EXPECT_TRUE(ads.card().pays);
  // Stops six frames before the button is due; the eight frames below end two frames after it.
  // With two seconds that is 114 and then 122 frames.
  frames(static_cast<int>(AdvertisingService::kCloseAfterSeconds * 60) - 6);
  EXPECT_FALSE(ads.card().closeAllowed);
  frames(8);
  EXPECT_TRUE(ads.card().closeAllowed) << "the close button comes before the countdown is over";
  // The button is there while the countdown still runs, so closing now forfeits the reward.
  EXPECT_GT(ads.card().secondsLeft, 0.0f);
  EXPECT_TRUE(ads.clickAt({0.9f, 0.9f}));
  framesUntilResult(2);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].watched) << "closed early, the reward is forfeited";

  ads.showInterstitial();
  frames(static_cast<int>(AdvertisingService::kCloseAfterSeconds * 60) + 2);
  EXPECT_TRUE(ads.close());
  EXPECT_FALSE(ads.card().shown);
}

TEST_F(Advertising, GameTimeAndSoundStandStillWhileACardIsUp) {
  frames(1);
  const double before = engine.time().time;
  showVideo();
  EXPECT_TRUE(engine.time().interrupted);
  frames(60);
  // Compared exactly, because not even a small step may be added while the card is up.
  EXPECT_EQ(engine.time().time, before) << "the game stands still behind the card";
  EXPECT_EQ(Time::timeScale(), 1.0f) << "the game's own time scale is left alone";
  framesUntilResult();
  EXPECT_FALSE(engine.time().interrupted);
  // About one second of frames; the tolerance of 0.05 allows a difference of up to three frames.
  frames(60);
  EXPECT_NEAR(engine.time().time - before, 1.0, 0.05) << "and runs again once it is gone";
}

TEST_F(Advertising, CardsThatPayNothingAreShownAtMostOnceInThreeMinutes) {
  struct Step {
    const char* what;
    float afterSeconds;  // real time since the previous step
    bool interstitial;   // else a video that pays nothing
    bool shown;
  };
  // The waits after the first card add up to 4, 64 and 184 seconds, not counting the time the card
  // itself was up. Only the last is past the 180 of the cap. The card shown then starts a new
  // period, which refuses the one 6 seconds later.
  const Step steps[] = {
      {"the first card", 0, true, true},
      {"a video that pays nothing right after", 4, false, false},
      {"an interstitial a minute later", 60, true, false},
      {"three minutes after the first", 120, false, true},
      {"and right after that one", 6, true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Moves the service's clock directly, which spares the test thousands of engine frames.
    ads.advance(step.afterSeconds);
    results.clear();
    if (step.interstitial)
      ads.showInterstitial();
    else
      ads.showRewardedVideo([this](bool watched, const std::string&) { results.push_back({watched, "", 0}); },
                            AdReward::Nothing);
    EXPECT_EQ(ads.card().shown, step.shown);
    EXPECT_FALSE(ads.card().pays);
    if (!step.interstitial && !step.shown) {
      frames(1);
      ASSERT_EQ(results.size(), 1u) << "a capped video still answers, as one not watched";
      EXPECT_FALSE(results[0].watched);
    }
    // Lets a shown card run out before the next step, so that a refusal there comes from the cap
    // and not from a card still up.
    for (int i = 0; i < 60 * 6 && ads.card().shown; ++i) ads.advance(1.0f / 60);
  }
  // A video the player asks for to earn something is never capped.
  showVideo();
  EXPECT_TRUE(ads.card().shown);
  // The cap is still in force at this moment, and the paying video is shown all the same.
  EXPECT_TRUE(ads.unpaidCapped());
}

TEST_F(Advertising, TheBannerKeepsItsPositionAndType) {
  EXPECT_FALSE(ads.banner().shown);
  ads.showBanner(BannerPosition::Top, BannerType::Smart);
  EXPECT_TRUE(ads.banner().shown);
  EXPECT_EQ(ads.banner().position, BannerPosition::Top);
  EXPECT_EQ(ads.banner().type, BannerType::Smart);
  ads.hideBanner();
  EXPECT_FALSE(ads.banner().shown);
}

TEST_F(Advertising, ConsentIsKeptInTheSavedStoreUnderTheServicesOwnKey) {
  EXPECT_FALSE(ads.isConsentRecorded());
  EXPECT_FALSE(ads.consentGiven());
  ads.recordConsent(true);
  EXPECT_TRUE(ads.isConsentRecorded());
  EXPECT_TRUE(ads.consentGiven());
  EXPECT_EQ(engine.store().getInt("ads.consent"), 1);
  EXPECT_EQ(engine.store().size(), 1u) << "no game key is written";
  ads.recordConsent(false);
  // A refusal is an answer too: recorded stays true while given turns false.
  EXPECT_TRUE(ads.isConsentRecorded());
  EXPECT_FALSE(ads.consentGiven());
}

TEST_F(Advertising, PoliciesAreNamedAsTheCommandLineWritesThem) {
  EXPECT_EQ(parseAdPolicy("watch"), AdPolicy::Watch);
  EXPECT_EQ(parseAdPolicy("skip"), AdPolicy::Skip);
  EXPECT_EQ(parseAdPolicy("unavailable"), AdPolicy::Unavailable);
  // Names are matched by exact case, and unknown or empty text gives no policy instead of a
  // default.
  EXPECT_EQ(parseAdPolicy("Watch"), std::nullopt);
  EXPECT_EQ(parseAdPolicy(""), std::nullopt);
  for (AdPolicy p : {AdPolicy::Watch, AdPolicy::Skip, AdPolicy::Unavailable})
    EXPECT_EQ(parseAdPolicy(adPolicyName(p)), p);
}

TEST_F(Advertising, ACountdownFrameAllocatesNothing) {
  showVideo();
  // One step before counting starts keeps the work of the first frame out of the count. The 60
  // counted steps are one second, so the card is still up at the end.
  ads.advance(1.0f / 60);
  AllocationCounter counter;
  for (int i = 0; i < 60; ++i) ads.advance(1.0f / 60);
  EXPECT_EQ(counter.count(), 0u);
  EXPECT_TRUE(ads.card().shown);
}

}  // namespace
}  // namespace shift::testing

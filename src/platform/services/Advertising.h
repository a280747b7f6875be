#pragma once
// The advertising service: banner, interstitials, rewarded videos and the player's consent.
//
// Nothing goes over the network. Every "ad" is a full-screen sponsor card of the game's own
// house network: a short countdown, a skip button on interstitials, and a close button on every
// card from kCloseAfterSeconds on (a video closed before its countdown is over counts as not
// watched, and a paying video's card says so). The card is plain state (card()) that the
// renderer draws over the game and that the app or the automation clicks (skip(), close(),
// leave()). ServicesModule advances it once per frame by real time, so it runs while the game's
// time scale is 0. While a card is up the running engine's game time and sound stand still
// (TimeState::interrupted), as a phone app stands paused behind a full-screen video.
//
// Frequency cap: a card that pays nothing (an interstitial, or a video asked for with
// AdReward::Nothing) is shown at most once every kUnpaidGapSeconds of real time; inside the gap
// the request is answered as if no ad were on offer. A video that pays is never capped.
//
// Who plays the player's part: with a person at the screen (setInteractive(true)) the card waits
// for the clicks; otherwise the policy decides. Watch: the card runs its countdown and the video
// counts as watched. Skip: the player leaves at once and the video counts as not watched.
// Unavailable: no ad is ever on offer.
//
// Results of rewarded videos reach their callback on the game thread at the start of a later
// frame than the one that asked (or ended the card), never inside the call that asked.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"

namespace shift::platform {

class Component;

enum class AdPolicy { Watch, Skip, Unavailable };
enum class AdKind { Interstitial, RewardedVideo };
// Whether watching a rewarded video through earns the player something.
enum class AdReward { Pays, Nothing };
enum class BannerPosition { Top, Bottom };
// Smart: as wide as the screen; Standard: a fixed 320 x 50 strip, centred.
enum class BannerType { Smart, Standard };

// The policy named "watch", "skip" or "unavailable"; nullopt for anything else.
std::optional<AdPolicy> parseAdPolicy(std::string_view name);
// "watch", "skip" or "unavailable".
const char* adPolicyName(AdPolicy policy);

// The full-screen card of the ad on screen. Rectangles are fractions of the screen, origin at the
// bottom-left: (x, y, width, height).
struct SponsorCard {
  bool shown = false;
  AdKind kind = AdKind::Interstitial;
  float duration = 0;      // seconds of real time the countdown runs
  float secondsLeft = 0;   // countdown still to run, down to 0
  bool pays = false;          // a rewarded video that earns something when watched through
  bool skipAllowed = false;   // interstitials: the skip button is on the card
  bool closeAllowed = false;  // the close button, from kCloseAfterSeconds into the card
  static constexpr Vec4 kButtonRect{0.82f, 0.88f, 0.15f, 0.08f};  // skip or close, top right
};

// The banner strip.
struct BannerState {
  bool shown = false;
  BannerPosition position = BannerPosition::Top;
  BannerType type = BannerType::Smart;
};

class AdvertisingService {
 public:
  // Watched to the end, and the name of the network that served it.
  using RewardedCallback = std::function<void(bool watchedToEnd, const std::string& network)>;

  static constexpr const char* kNetwork = "house";
  static constexpr const char* kConsentKey = "ads.consent";  // saved store: 1 given, 0 refused
  static constexpr float kInterstitialSeconds = 3;
  static constexpr float kVideoSeconds = 5;
  static constexpr float kCloseAfterSeconds = 2;   // the close button appears this far into a card
  static constexpr float kUnpaidGapSeconds = 180;  // real time between two cards that pay nothing

  // The one service of the process.
  static AdvertisingService& instance();

  // Marks the service started and logs it; calling it again does nothing. The other calls work
  // before it too (the house network needs no start-up).
  void initialize();
  bool initialized() const { return initialized_; }

  // Shows the banner strip at a position and of a type (replacing the one shown).
  void showBanner(BannerPosition position, BannerType type);
  // Hides the banner; does nothing when none is shown.
  void hideBanner();
  const BannerState& banner() const { return banner_; }

  // Puts an interstitial card up. Nothing happens (with a log line) when the policy is
  // Unavailable, another card is up or the frequency cap holds.
  void showInterstitial();
  // True when a rewarded video can be shown now (policy not Unavailable and no card up).
  bool isRewardedVideoAvailable() const;
  // Puts a rewarded video card up; callback gets the result in a later frame. When no video is
  // available (or, for one that pays Nothing, the cap holds) the callback still comes, in the next
  // frame, with watchedToEnd false.
  void showRewardedVideo(RewardedCallback callback, AdReward reward = AdReward::Pays);
  // Same, delivering to a method by name of receiver taking (bool, string), e.g. "CompleteMethod1".
  // The result is dropped, with a log line, when receiver is gone by then; errors the method
  // throws are logged as any behaviour call's.
  void showRewardedVideo(Component& receiver, std::string_view method, AdReward reward = AdReward::Pays);
  // True while a card that pays nothing would be refused by the frequency cap.
  bool unpaidCapped() const;

  // True once a consent answer was kept in the saved store (under kConsentKey).
  bool isConsentRecorded() const;
  // Keeps the answer in the saved store; logged. Without a running engine it is logged and lost.
  void recordConsent(bool given);
  // The kept answer; false when none was recorded.
  bool consentGiven() const;

  // The card on screen (shown false when none).
  const SponsorCard& card() const { return card_; }
  // The skip button of an interstitial: closes it. Returns false when there is nothing to skip.
  bool skip();
  // The close button, there from kCloseAfterSeconds into any card: a video counts as watched
  // only when its countdown is over. Returns false when the card has no close button yet.
  bool close();
  // The player walks away from the card (the back key): an unfinished video counts as not
  // watched. Returns false when no card is up.
  bool leave();
  // Presses whatever button lies under a point given in fractions of the screen; returns true
  // when a button was hit.
  bool clickAt(Vec2 point);

  void setPolicy(AdPolicy policy);
  AdPolicy policy() const { return policy_; }
  // True: a person answers the card's buttons, so the policy plays no part but Unavailable.
  void setInteractive(bool on) { interactive_ = on; }
  bool interactive() const { return interactive_; }

  // One frame: delivers results asked for in earlier frames, then runs the card's countdown by
  // realDt seconds. Called by ServicesModule at the start of each frame.
  void advance(float realDt);
  // Forgets the card, the banner, pending results, the cap and the start-up (policy and
  // interactive stay); used when a new engine starts.
  void reset();
  // reset(), and the policy (Watch) and interactive mode (off) a fresh run starts with.
  void restoreDefaults();
  // Results still waiting for their frame.
  size_t pendingResults() const { return pending_.size(); }

 private:
  AdvertisingService();
  struct Pending {
    long frame = 0;  // the frame it was queued in; delivered in a later one
    bool watched = false;
    RewardedCallback callback;
    Ref<Component> receiver;
    std::string method;
  };
  void openCard(AdKind kind, bool pays);
  void endCard(bool watched);
  void showVideo(Pending pending, AdReward reward);
  static void holdGame(bool on);
  void queue(Pending pending);
  void deliver(Pending& pending);

  bool initialized_ = false;
  bool interactive_ = false;
  AdPolicy policy_ = AdPolicy::Watch;
  BannerState banner_;
  SponsorCard card_;
  Pending cardResult_;     // the callback of the video on screen
  bool cardHasResult_ = false;
  long frame_ = 0;
  double clock_ = 0;          // real seconds advanced since the start
  double lastUnpaidAt_ = -1;  // clock_ when the last card that pays nothing went up; -1 for none
  std::vector<Pending> pending_;
  std::vector<Pending> delivering_;
};

}  // namespace shift::platform

/*
 * Runs the sponsor card, the banner state and the delivery of rewarded-video results from one
 * process-wide object. A video request either opens the card or, when it cannot, queues a result
 * marked unwatched; ending a video's card queues the result kept since it opened. advance() drives
 * the rest: it steps the frame number and the clock, delivers results queued in earlier frames,
 * then counts the card down and lets the policy act when no person does. Opening a card sets the
 * engine's interrupted flag and ending it clears the flag.
 */
#include "platform/services/Advertising.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/typeinfo/ClassInfo.h"
#include "platform/typeinfo/Value.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"

namespace shift::platform {
namespace {

const char* kindName(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded video"; }
const char* positionName(BannerPosition p) { return p == BannerPosition::Top ? "top" : "bottom"; }
const char* typeName(BannerType t) { return t == BannerType::Smart ? "smart" : "standard"; }

// The rectangle is x, y, width and height, and its edges count as inside: SponsorCard::kButtonRect
// spans x from 0.82 to 0.97 and y from 0.88 to 0.96.
bool inside(Vec2 p, Vec4 r) { return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w; }

}  // namespace

std::optional<AdPolicy> parseAdPolicy(std::string_view name) {
  if (name == "watch") return AdPolicy::Watch;
  if (name == "skip") return AdPolicy::Skip;
  if (name == "unavailable") return AdPolicy::Unavailable;
  return std::nullopt;
}

const char* adPolicyName(AdPolicy policy) {
  switch (policy) {
    case AdPolicy::Watch: return "watch";
    case AdPolicy::Skip: return "skip";
    case AdPolicy::Unavailable: return "unavailable";
  }
  return "?";
}

AdvertisingService::AdvertisingService() {
  // A handful of results can wait at once; reserving keeps frames without ads allocation-free.
  pending_.reserve(8);
  delivering_.reserve(8);
}

namespace {
// The hook is registered as a side effect of initialising this constant; the service itself is
// built on the first instance() call.
[[maybe_unused]] const bool kReset = Registry::addResetHook([] { AdvertisingService::instance().restoreDefaults(); });
}  // namespace

AdvertisingService& AdvertisingService::instance() {
  static AdvertisingService service;
  return service;
}

void AdvertisingService::initialize() {
  if (initialized_) return;
  initialized_ = true;
  Log::info("Advertising: started (network {}, policy {})", kNetwork, adPolicyName(policy_));
}

void AdvertisingService::showBanner(BannerPosition position, BannerType type) {
  // A repeated request for the banner already up ends here, so asking for it every frame logs
  // once.
  if (banner_.shown && banner_.position == position && banner_.type == type) return;
  banner_ = {true, position, type};
  Log::info("Advertising: banner shown at the {} ({})", positionName(position), typeName(type));
}

void AdvertisingService::hideBanner() {
  if (!banner_.shown) return;
  banner_.shown = false;
  Log::info("Advertising: banner hidden");
}

void AdvertisingService::showInterstitial() {
  if (policy_ == AdPolicy::Unavailable) {
    Log::info("Advertising: no interstitial to show");
    return;
  }
  if (card_.shown) {
    Log::info("Advertising: interstitial not shown, a {} is on screen", kindName(card_.kind));
    return;
  }
  if (unpaidCapped()) {
    Log::info("Advertising: interstitial not shown, one was shown less than {} s ago", kUnpaidGapSeconds);
    return;
  }
  openCard(AdKind::Interstitial, false);
}

bool AdvertisingService::isRewardedVideoAvailable() const {
  return policy_ != AdPolicy::Unavailable && !card_.shown;
}

bool AdvertisingService::unpaidCapped() const {
  // A negative mark means no unpaid card has been shown. After one at clock_ 10 the cap holds
  // until 190, when the difference of 180 is no longer below the gap.
  return lastUnpaidAt_ >= 0 && clock_ - lastUnpaidAt_ < kUnpaidGapSeconds;
}

void AdvertisingService::showRewardedVideo(RewardedCallback callback, AdReward reward) {
  Pending p;
  p.callback = std::move(callback);
  showVideo(std::move(p), reward);
}

void AdvertisingService::showRewardedVideo(Component& receiver, std::string_view method, AdReward reward) {
  Pending p;
  p.receiver = &receiver;
  // Copied because the result is delivered in a later frame, when the caller's text may be gone.
  p.method = std::string(method);
  showVideo(std::move(p), reward);
}

void AdvertisingService::showVideo(Pending p, AdReward reward) {
  const bool pays = reward == AdReward::Pays;
  if (!isRewardedVideoAvailable() || (!pays && unpaidCapped())) {
    // In this branch an available video can only mean that the cap refused it, so the test picks
    // the matching log line.
    if (isRewardedVideoAvailable())
      Log::info("Advertising: rewarded video not shown, a card was shown less than {} s ago", kUnpaidGapSeconds);
    else
      Log::info("Advertising: no rewarded video to show");
    p.frame = frame_;
    queue(std::move(p));
    return;
  }
  cardResult_ = std::move(p);
  cardHasResult_ = true;
  openCard(AdKind::RewardedVideo, pays);
}

bool AdvertisingService::isConsentRecorded() const {
  // Tells a stored refusal (0) from no answer at all; consentGiven() is false for both.
  return Engine::hasCurrent() && Engine::current().store().hasKey(kConsentKey);
}

void AdvertisingService::recordConsent(bool given) {
  if (!Engine::hasCurrent()) {
    Log::info("Advertising: consent {} not kept, no saved store is open", given ? "given" : "refused");
    return;
  }
  Engine::current().store().setInt(kConsentKey, given ? 1 : 0);
  Log::info("Advertising: consent {} recorded", given ? "given" : "refused");
}

bool AdvertisingService::consentGiven() const {
  return Engine::hasCurrent() && Engine::current().store().getInt(kConsentKey) == 1;
}

void AdvertisingService::holdGame(bool on) {
  if (Engine::hasCurrent()) Engine::current().time().interrupted = on;
}

void AdvertisingService::openCard(AdKind kind, bool pays) {
  float seconds = kind == AdKind::Interstitial ? kInterstitialSeconds : kVideoSeconds;
  card_ = SponsorCard{};
  card_.shown = true;
  card_.kind = kind;
  card_.pays = pays;
  card_.duration = seconds;
  card_.secondsLeft = seconds;
  card_.skipAllowed = kind == AdKind::Interstitial;
  card_.closeAllowed = false;
  // The gap is measured from the opening of the card, not from its end.
  if (!pays) lastUnpaidAt_ = clock_;
  holdGame(true);
  Log::info("Advertising: {} shown by {} ({} s)", kindName(kind), kNetwork, seconds);
}

void AdvertisingService::endCard(bool watched) {
  AdKind kind = card_.kind;
  card_ = SponsorCard{};
  holdGame(false);
  if (kind == AdKind::Interstitial) {
    Log::info("Advertising: interstitial closed");
    return;
  }
  Log::info("Advertising: rewarded video closed, {}", watched ? "watched to the end" : "not watched to the end");
  if (!cardHasResult_) return;
  cardHasResult_ = false;
  // The stored result is moved out and its flag cleared before queueing, so one video yields one
  // result.
  Pending p = std::move(cardResult_);
  cardResult_ = Pending{};
  p.watched = watched;
  p.frame = frame_;
  queue(std::move(p));
}

void AdvertisingService::queue(Pending pending) { pending_.push_back(std::move(pending)); }

bool AdvertisingService::skip() {
  if (!card_.shown || !card_.skipAllowed) return false;
  endCard(false);
  return true;
}

bool AdvertisingService::close() {
  if (!card_.shown || !card_.closeAllowed) return false;
  // A video closed after 2 of its 5 seconds has 3 left and counts as unwatched.
  endCard(card_.secondsLeft <= 0);
  return true;
}

bool AdvertisingService::leave() {
  if (!card_.shown) return false;
  endCard(card_.secondsLeft <= 0);
  return true;
}

bool AdvertisingService::clickAt(Vec2 point) {
  if (!card_.shown || !inside(point, SponsorCard::kButtonRect)) return false;
  // Both buttons share one rectangle. An interstitial ends through skip() until closeAllowed is
  // set and through close() from then on; a video without closeAllowed ignores the click.
  return close() || skip();
}

void AdvertisingService::setPolicy(AdPolicy policy) {
  if (policy == policy_) return;
  policy_ = policy;
  Log::info("Advertising: policy {}", adPolicyName(policy));
}

void AdvertisingService::advance(float realDt) {
  ++frame_;
  clock_ += std::max(0.0f, realDt);
  if (!pending_.empty()) {
    // A callback may ask for another video; it must wait for the next frame, so the due ones are
    // moved out before any runs.
    delivering_.clear();
    // A result queued in frame 7 is due once frame_ is 8. The partition is stable, so results go
    // out in the order they were queued.
    auto due = std::stable_partition(pending_.begin(), pending_.end(),
                                     [this](const Pending& p) { return p.frame >= frame_; });
    std::move(due, pending_.end(), std::back_inserter(delivering_));
    pending_.erase(due, pending_.end());
    for (Pending& p : delivering_) deliver(p);
    delivering_.clear();
  }
  if (!card_.shown) return;
  card_.secondsLeft = std::max(0.0f, card_.secondsLeft - std::max(0.0f, realDt));
  bool over = card_.secondsLeft <= 0;
  // Set before the policy acts, since close() below does nothing without it. A 5-second video gets
  // it with 3 seconds left.
  if (over || card_.duration - card_.secondsLeft >= kCloseAfterSeconds) card_.closeAllowed = true;
  // With a person at the screen a finished card stays up until a button or leave() ends it.
  if (interactive_) return;
  if (policy_ == AdPolicy::Skip) {
    leave();
  } else if (over) {
    close();
  }
}

void AdvertisingService::deliver(Pending& p) {
  if (p.callback) {
    // An exception derived from std::exception stops here, so the other results due in this frame
    // still go out.
    try {
      p.callback(p.watched, kNetwork);
    } catch (const std::exception& e) {
      Log::info("Advertising: rewarded video callback failed: {}", e.what());
    }
    return;
  }
  Component* c = p.receiver.getOrNull();
  if (!c) {
    if (p.receiver.isSet()) Log::info("Advertising: result for {} dropped, its object is gone", p.method);
    return;
  }
  Scene::guarded(*c, p.method.c_str(), [&] { c->callMethod(p.method, Arg(BoolString{p.watched, kNetwork})); });
}

void AdvertisingService::restoreDefaults() {
  reset();
  policy_ = AdPolicy::Watch;
  interactive_ = false;
}

void AdvertisingService::reset() {
  initialized_ = false;
  banner_ = BannerState{};
  // Tested before the card is cleared; with no card up, the engine's interrupted flag is left as
  // it is.
  if (card_.shown) holdGame(false);
  card_ = SponsorCard{};
  clock_ = 0;
  lastUnpaidAt_ = -1;
  cardResult_ = Pending{};
  cardHasResult_ = false;
  pending_.clear();
  delivering_.clear();
}

}  // namespace shift::platform

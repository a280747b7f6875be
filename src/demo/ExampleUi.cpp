/*
 * Turns canvas input into labels, object states and animator settings, with methods registered by
 * name so that scene bindings can call them. On the dashboard, slider changes go through SetLevel
 * and hold changes through showHeld, which Start also uses to bring the display in line with the
 * fields. The steering wheel gathers pointer movement into angle, and apply derives the steer
 * value, rotation and label from it. The advert panel works in two steps: AskForVideo notes
 * whether a video was on offer, and OnVideoResult reads that note when the answer comes.
 */
#include "demo/ExampleUi.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/kit/FollowCamera.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/services/Advertising.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace shift::demo {

using namespace shift::platform;

SHIFT_REGISTER(ExampleDashboard) {
  r.field<&ExampleDashboard::counterLabel>("counterLabel");
  r.field<&ExampleDashboard::levelLabel>("levelLabel");
  r.field<&ExampleDashboard::holdLabel>("holdLabel");
  r.field<&ExampleDashboard::holdLamp>("holdLamp");
  r.field<&ExampleDashboard::badge>("badge");
  r.field<&ExampleDashboard::robot>("robot");
  r.field<&ExampleDashboard::slider>("slider");
  r.field<&ExampleDashboard::badgeAt>("badgeAt");
  r.field<&ExampleDashboard::clicks>("clicks", Access::ReadOnly);
  r.field<&ExampleDashboard::level>("level", Access::ReadOnly);
  r.field<&ExampleDashboard::held>("held", Access::ReadOnly);
  r.field<&ExampleDashboard::robotState>("robotState", Access::ReadOnly);
  r.method<&ExampleDashboard::Count>("Count");
  r.method<&ExampleDashboard::ResetCount>("ResetCount");
  r.method<&ExampleDashboard::SetLevel>("SetLevel");
  r.method<&ExampleDashboard::LevelChanged>("LevelChanged");
  r.method<&ExampleDashboard::StartHold>("StartHold");
  r.method<&ExampleDashboard::EndHold>("EndHold");
}

void ExampleDashboard::Start() {
  if (badge) badge->setActive(false);
  showHeld();
  if (counterLabel) counterLabel->setText(fmt::format("Clicks: {}", clicks));
  // Pulls the level in once by hand, so the label and robot speed match the slider before it is
  // first moved. SetLevel uses levelLabel unchecked, so a set slider needs that label set too.
  if (Slider* s = slider.getOrNull()) SetLevel(s->value);
}

void ExampleDashboard::Count() {
  ++clicks;
  counterLabel->setText(fmt::format("Clicks: {}", clicks));
  // Compared anew on each click: with badgeAt 3 the third click shows the badge, and it stays
  // until ResetCount.
  if (badge) badge->setActive(clicks >= badgeAt);
}

void ExampleDashboard::ResetCount() {
  clicks = 0;
  counterLabel->setText("Clicks: 0");
  if (badge) badge->setActive(false);
}

void ExampleDashboard::SetLevel(float value) {
  level = value;
  // The label shows the value as given, while the robot's speed uses a clamped one: 0.5 reads 50%
  // and runs at 1.25, but 1.2 reads 120% and runs at 2.
  levelLabel->setText(fmt::format("Level: {}%", static_cast<int>(std::lround(value * 100))));
  // Half speed at the bottom of the slider, double at the top.
  if (robot) robot->speed = 0.5f + 1.5f * std::clamp(value, 0.0f, 1.0f);
}

void ExampleDashboard::LevelChanged() { SetLevel(slider->value); }

void ExampleDashboard::StartHold() {
  held = true;
  showHeld();
}

void ExampleDashboard::EndHold() {
  held = false;
  showHeld();
}

void ExampleDashboard::showHeld() {
  if (holdLabel) holdLabel->setText(held ? "Punching!" : "Hold to punch");
  if (holdLamp) holdLamp->setActive(held);
  if (robot) robot->SetBool("Punch", held);
}

void ExampleDashboard::Update() {
  // Copies the state name only when it differs; with no robot, robotState keeps its last value.
  if (Animator* a = robot.getOrNull())
    if (robotState != a->currentStateName()) robotState = a->currentStateName();
}

SHIFT_REGISTER(ExampleSteeringWheel) {
  r.field<&ExampleSteeringWheel::maxAngle>("maxAngle");
  r.field<&ExampleSteeringWheel::returnSpeed>("returnSpeed");
  r.field<&ExampleSteeringWheel::degreesPerPixel>("degreesPerPixel");
  r.field<&ExampleSteeringWheel::grabRadius>("grabRadius");
  r.field<&ExampleSteeringWheel::label>("label");
  r.field<&ExampleSteeringWheel::angle>("angle", Access::ReadOnly);
  r.field<&ExampleSteeringWheel::steer>("steer", Access::ReadOnly);
  r.field<&ExampleSteeringWheel::held>("held", Access::ReadOnly);
}

bool ExampleSteeringWheel::handlesPointer(PointerEventType type) const {
  return type != PointerEventType::PointerClick;
}

void ExampleSteeringWheel::onPointer(PointerEventType type, const PointerEventData& data) {
  switch (type) {
    case PointerEventType::PointerDown:
      held = true;
      // Pressing alone never turns the wheel; it only sets the point the first drag step is
      // measured from.
      last_ = data.position;
      return;
    // Either event releases the wheel, and receiving both is harmless.
    case PointerEventType::PointerUp:
    case PointerEventType::EndDrag:
      held = false;
      return;
    case PointerEventType::BeginDrag:
    case PointerEventType::Drag:
      break;
    case PointerEventType::PointerClick:
      return;
  }
  RectTransform* rt = object().getComponent<RectTransform>();
  // Without a rect the centre falls back to the last pointer position, so from has zero length and
  // any positive grabRadius selects the sideways rule.
  Vec2 centre = rt ? rt->screenRect().center() : last_;
  Vec2 from = last_ - centre;
  Vec2 to = data.position - centre;
  float turn;
  // Close to the centre a tiny movement sweeps a huge angle, so horizontal distance counts
  // instead: 10 pixels right at 0.75 gives 7.5 degrees clockwise.
  if (glm::length(from) < grabRadius || glm::length(to) < grabRadius) {
    turn = (data.position.x - last_.x) * degreesPerPixel;
  } else {
    // Screen y is up, so a clockwise sweep lowers the polar angle.
    float swept = std::atan2(from.y, from.x) - std::atan2(to.y, to.x);
    // atan2 jumps between +180 and -180 degrees on the left side of the wheel. Going from 170 to
    // -170 gives a difference of 340, which this brings back to the real -20; without it the wheel
    // would leap to its stop.
    swept = std::remainder(swept, 2.0f * 3.14159265f);
    turn = glm::degrees(swept);
  }
  // Follows the pointer even when the angle is held at its limit, so dragging back turns the wheel
  // at once rather than first undoing the excess.
  last_ = data.position;
  angle = std::clamp(angle + turn, -maxAngle, maxAngle);
  apply();
}

void ExampleSteeringWheel::Update() {
  // Stops once the angle is exactly 0, which moveTowards reaches without overshooting. From 180
  // degrees at 360 per second the return takes half a second.
  if (!held && returnSpeed > 0 && angle != 0) {
    angle = math::moveTowards(angle, 0.0f, returnSpeed * Time::deltaTime());
    apply();
  }
  // The starting -1000 lies far outside the steer range, so it means nothing was shown yet; this
  // fills the label even if the wheel is never touched.
  if (shown_ == -1000) apply();
}

void ExampleSteeringWheel::apply() {
  // The check avoids dividing by zero when maxAngle is 0. With maxAngle 180, an angle of 45 gives
  // 0.25, shown as +0.25.
  steer = maxAngle > 0 ? angle / maxAngle : 0;
  // A positive turn about the screen's z axis is anticlockwise, so a right turn is negative.
  transform().setLocalRotation(math::euler(0, 0, -angle));
  // Rounded to the two decimals the label prints, so movements too small to change the text don't
  // rewrite it.
  float rounded = std::round(steer * 100) / 100;
  if (label && rounded != shown_) label->setText(fmt::format("Steer: {:+.2f}", rounded));
  shown_ = rounded;
}

SHIFT_REGISTER(ExampleAdsDemo) {
  r.field<&ExampleAdsDemo::resultLabel>("resultLabel");
  r.field<&ExampleAdsDemo::coinsLabel>("coinsLabel");
  r.field<&ExampleAdsDemo::reward>("reward");
  r.field<&ExampleAdsDemo::result>("result", Access::ReadOnly);
  r.field<&ExampleAdsDemo::network>("network", Access::ReadOnly);
  r.field<&ExampleAdsDemo::requests>("requests", Access::ReadOnly);
  r.field<&ExampleAdsDemo::coins>("coins", Access::ReadOnly);
  r.method<&ExampleAdsDemo::AskForVideo>("AskForVideo");
  r.method<&ExampleAdsDemo::OnVideoResult>("OnVideoResult");
}

void ExampleAdsDemo::Start() {
  resultLabel->setText("Watch a video for coins");
  showCoins();
}

void ExampleAdsDemo::AskForVideo() {
  AdvertisingService& ads = AdvertisingService::instance();
  ++requests;
  // The answer for "no video on offer" is the same as for a video left early, so tell the
  // two apart here, when asking.
  offered_ = ads.isRewardedVideoAvailable();
  // Set before the request goes out, so the answer replaces "waiting" and not the other way round.
  result = "waiting";
  resultLabel->setText(offered_ ? "Playing the video..." : "Asking for a video...");
  // By method name, so an answer arriving after this object is gone is dropped, not run.
  ads.showRewardedVideo(*this, "OnVideoResult");
}

void ExampleAdsDemo::OnVideoResult(bool watched, const std::string& servedBy) {
  // watched is tested first, so a finished video pays out even if none was on offer when asked;
  // offered_ only chooses between the two failures.
  result = watched ? "watched" : offered_ ? "not watched" : "unavailable";
  network = servedBy;
  if (watched) coins += reward;
  resultLabel->setText(watched ? fmt::format("Watched ({}): +{} coins", servedBy, reward)
                       : offered_ ? fmt::format("Not watched ({}): no coins", servedBy)
                                  : std::string("No video available right now"));
  showCoins();
}

void ExampleAdsDemo::showCoins() {
  if (coinsLabel) coinsLabel->setText(fmt::format("Coins: {}", coins));
}

SHIFT_REGISTER(ExampleCameraTarget) {}

void ExampleCameraTarget::Start() { FollowCamera::setTarget(&object()); }

}  // namespace shift::demo

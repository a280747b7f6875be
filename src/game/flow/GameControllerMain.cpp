#include "game/flow/GameControllerMain.h"

#include "game/flow/LevelSelectionManager.h"
#include "game/player/BikeTrigger.h"
#include "game/player/CarPower.h"
#include "game/player/CarTrigger.h"
#include "game/state/CalledNames.h"
#include "game/state/SavedKeys.h"
#include "game/state/Scenes.h"
#include "game/state/GameActions.h"
#include "platform/input/Actions.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/core/Log.h"
#include "platform/kit/FollowCamera.h"
#include "platform/kit/Minimap.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/services/Advertising.h"
#include "platform/store/Store.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Slider.h"

namespace shift::game {

using platform::Access;
using platform::AdvertisingService;
using platform::AudioListener;
using platform::Engine;
using platform::SceneObject;
using platform::Time;

SHIFT_REGISTER(GameControllerMain) {
  r.field<&GameControllerMain::LevelCompleteGUI>("LevelCompleteGUI");
  r.field<&GameControllerMain::LevelLoseGUI>("LevelLoseGUI");
  r.field<&GameControllerMain::PauseGUI>("PauseGUI");
  r.field<&GameControllerMain::ExitGUI>("ExitGUI");
  r.field<&GameControllerMain::BGMusic>("BGMusic");
  r.field<&GameControllerMain::levelFailCLip>("levelFailCLip");
  r.field<&GameControllerMain::LevelCompleteClip>("LevelCompleteClip");
  r.field<&GameControllerMain::sirenbtnn>("sirenbtnn");
  r.field<&GameControllerMain::settingpanel>("settingpanel");
  r.field<&GameControllerMain::mmicontar>("mmicontar");
  r.field<&GameControllerMain::ads>("ads");
  r.field<&GameControllerMain::tmh>("tmh");
  r.field<&GameControllerMain::watchvideodialog>("watchvideodialog");
  r.field<&GameControllerMain::controllss>("controllss");
  r.field<&GameControllerMain::positions>("positions");
  r.field<&GameControllerMain::Playerss>("Playerss");
  r.field<&GameControllerMain::ishornpress>("ishornpress");
  r.field<&GameControllerMain::sdd>("sdd");
  r.field<&GameControllerMain::lossReasonTexts>("lossReasonTexts");
  r.field<&GameControllerMain::unlockedNote>("unlockedNote");
  r.field<&GameControllerMain::controlMarks>("controlMarks");
  r.field<&GameControllerMain::lossReason>("lossReason", Access::ReadOnly);
  r.method<&GameControllerMain::onsettingbtn>("onsettingbtn");
  r.method<&GameControllerMain::controlls>("controlls");
  r.method<&GameControllerMain::CloseSettings>("CloseSettings");
  r.method<&GameControllerMain::hornbtn>("hornbtn");
  r.method<&GameControllerMain::Wait2>("Wait2");
  r.method<&GameControllerMain::Wait>("Wait");
  r.method<&GameControllerMain::LevelComplete>("LevelComplete");
  r.method<&GameControllerMain::LevelLose>("LevelLose");
  r.method<&GameControllerMain::LevelLoseBecause>("LevelLoseBecause");
  r.method<&GameControllerMain::LoseBecause>("LoseBecause");
  r.method<&GameControllerMain::LoseAtHazard>("LoseAtHazard");
  r.method<&GameControllerMain::onpaused>("onpaused");
  r.method<&GameControllerMain::Resume>("Resume");
  r.method<&GameControllerMain::Menu>("Menu");
  r.method<&GameControllerMain::Yes>("Yes");
  r.method<&GameControllerMain::No>("No");
  r.method<&GameControllerMain::watchaddsbtn>("watchaddsbtn");
  r.method<&GameControllerMain::CompleteMethod1>("CompleteMethod1");
  r.method<&GameControllerMain::rewardedforvideoo>("rewardedforvideoo");
  r.method<&GameControllerMain::notwatchvideo>("notwatchvideo");
  r.method<&GameControllerMain::CompleteMethod>("CompleteMethod");
  r.method<&GameControllerMain::Restart>("Restart");
  r.method<&GameControllerMain::Next>("Next");
}

namespace {

platform::Store& store() { return Engine::current().store(); }

constexpr int kCashPerWin = 200;
constexpr int kMaxLocks = keys::kMaxLocks;
constexpr float kEndingDelay = 2;
// The character's car under its root, and the siren light under the car, after the car's body.
constexpr int kCarChild = 0;
constexpr int kSirenChild = 1;
constexpr float kContinueTime = 180;
constexpr float kContinuePower = 50;

// Plays `clip` on the music source from its start, looping.
void playResult(platform::AudioSource& music, const std::string& clip) {
  music.clip = clip;
  music.Play();
  music.loop = true;
}

}  // namespace

void GameControllerMain::Start() {
  // Every level begins on foot, whatever vehicle the last one ended in: left set, the first GET IN
  // or RIDE of this level would get the player out of a vehicle it is not in. First, so that a
  // set-up stopped by bad data still leaves them right.
  CarTrigger::iscardrive = false;
  BikeTrigger::isbikeride = false;
  const int s = keys::selectedPlayer(store());
  const int n = LevelSelectionManager::levelnumber;
  platform::Log::info("Playerrpref is {}", s);
  SceneObject& player = Playerss.at(s).get();
  platform::FollowCamera::setTarget(&player);
  for (int i = 0; i < Playerss.count(); ++i)
    if (i != s) Playerss.at(i)->setActive(false);
  mmicontar->setTarget(&player);
  const platform::Transform& start = positions.at(n - 1)->transform();
  player.transform().setPosition(start.position());
  player.transform().setRotation(start.rotation());
  AudioListener::pause = false;
  Time::setTimeScale(1);
}

void GameControllerMain::Update() {
  // The pause key pauses and resumes; the menus' back (Esc, the pad's east button, which drives
  // the brake in play) closes what a stopped game shows.
  const bool back = Time::timeScale() <= 0 && platform::Actions::down("cancel") &&
                    !platform::FocusNavigation::cancelTaken();
  if (platform::Actions::down(actions::Pause) || back) escape();
  // The siren's key (none until the player binds one) presses the SIREN button while it is shown.
  if (platform::Actions::down(actions::Siren) && platform::shownOnScreen(*sirenbtnn))
    if (auto* b = sirenbtnn->getComponent<platform::Button>()) b->click();
  const int c = store().getInt(keys::Control);
  if (c < 0 || c > 2) return;  // an unknown mode leaves both controls as they are
  for (int i = 0; i < controlMarks.count(); ++i) controlMarks.at(i)->setActive(i == c);
  controllss.at(0)->setActive(c == 0);
  controllss.at(1)->setActive(c == 1);
}

void GameControllerMain::escape() {
  // The topmost panel goes first; with none open during play, Esc pauses.
  if (ExitGUI.getOrNull() && ExitGUI->activeInHierarchy()) {
    ExitGUI->setActive(false);
    return;
  }
  if (settingpanel.getOrNull() && settingpanel->activeInHierarchy()) {
    CloseSettings();
    return;
  }
  if (PauseGUI.getOrNull() && PauseGUI->activeInHierarchy()) {
    Resume();
    return;
  }
  if (Time::timeScale() > 0) onpaused();
}

void GameControllerMain::stopPlay(bool& stoppedByMe) {
  // Only a running game is stopped (and later started again) by a panel.
  if (Time::timeScale() <= 0) return;
  stoppedByMe = true;
  Time::setTimeScale(0);
  AudioListener::pause = true;
}

void GameControllerMain::goOnPlaying(bool& stoppedByMe) {
  if (!stoppedByMe) return;
  stoppedByMe = false;
  Time::setTimeScale(1);
  AudioListener::pause = false;
}

void GameControllerMain::onsettingbtn() {
  settingpanel->setActive(true);
  stopPlay(settingsStopped_);
}

void GameControllerMain::controlls(int i) {
  if (i >= 0 && i <= 2) store().setInt(keys::Control, i);
  CloseSettings();
}

void GameControllerMain::CloseSettings() {
  settingpanel->setActive(false);
  goOnPlaying(settingsStopped_);
}

void GameControllerMain::hornbtn() {
  const int s = keys::selectedPlayer(store());
  const bool on = ishornpress;
  sirenbtnn->transform().getChild(0).object().setActive(on);
  Playerss.at(s)->transform().getChild(kCarChild).getChild(kSirenChild).object().setActive(!on);
  ads->mute = on;
  ishornpress = !on;
}

void GameControllerMain::Wait2() { Invoke(names::LevelComplete, kEndingDelay); }

void GameControllerMain::Wait() { Invoke(names::LevelLose, kEndingDelay); }

void GameControllerMain::LevelComplete() {
  Time::setTimeScale(0);
  playResult(*BGMusic, LevelCompleteClip);
  LevelCompleteGUI->setActive(true);
  store().setInt(keys::PlayerCash, keys::addCash(keys::playerCash(store()), kCashPerWin));
  const int n = LevelSelectionManager::levelnumber;
  const int locks = keys::locks(store());
  // A won level above the unlocked ones unlocks the next; the range check keeps a damaged
  // "Locks" or level number from ever writing a count outside 0..9.
  const bool unlocks = locks < n && n != scenes::kLevels && locks + 1 >= 0 && locks + 1 <= kMaxLocks;
  if (unlocks) store().setInt(keys::Locks, locks + 1);
  if (platform::SceneObject* note = unlockedNote.getOrNull()) note->setActive(unlocks);
}

void GameControllerMain::LevelLose() {
  Time::setTimeScale(0);
  // A loss ends any pause: the loss dialog is what stands now.
  pauseStopped_ = settingsStopped_ = false;
  playResult(*BGMusic, levelFailCLip);
  AudioListener::pause = true;  // also holds the clip just started
  watchvideodialog->setActive(true);
  const std::string& reason = lossReason.empty() ? std::string(kDefaultLossReason) : lossReason;
  for (int i = 0; i < lossReasonTexts.count(); ++i) lossReasonTexts.at(i)->text = reason;
}

void GameControllerMain::LevelLoseBecause(std::string reason) {
  lossReason = std::move(reason);
  LevelLose();
}

void GameControllerMain::LoseBecause(std::string reason) {
  lossReason = std::move(reason);
  Wait();
}

void GameControllerMain::LoseAtHazard(std::string reason) {
  lostInHazard_ = true;
  LoseBecause(std::move(reason));
}

void GameControllerMain::onpaused() {
  PauseGUI->setActive(true);
  stopPlay(pauseStopped_);
}

void GameControllerMain::Resume() {
  PauseGUI->setActive(false);
  goOnPlaying(pauseStopped_);
}

void GameControllerMain::Menu() {
  AdvertisingService::instance().showRewardedVideo(*this, "CompleteMethod", platform::AdReward::Nothing);
  ExitGUI->setActive(true);
}

void GameControllerMain::Yes() {
  Time::setTimeScale(1);
  Engine::current().scenes().loadScene(std::string(scenes::MainMenu));
}

void GameControllerMain::No() {
  AdvertisingService::instance().showInterstitial();
  ExitGUI->setActive(false);
}

void GameControllerMain::watchaddsbtn() {
  AdvertisingService& service = AdvertisingService::instance();
  if (service.isRewardedVideoAvailable()) service.showRewardedVideo(*this, "CompleteMethod1");
}

void GameControllerMain::CompleteMethod1(bool completed, std::string /*advertiser*/) {
  if (completed) rewardedforvideoo();
}

void GameControllerMain::rewardedforvideoo() {
  // The flags say what ran out at least once in this run of the game, not in this level, so an
  // earlier timer loss decides every later continue. Neither is cleared here.
  if (timerhandler::timerval)
    tmh->time = kContinueTime;
  else if (CarPower::ispower)
    sdd->setValue(kContinuePower);
  watchvideodialog->setActive(false);
  // Endings still pending from the run that was lost would end the new one at once.
  CancelInvoke(names::LevelLose);
  if (lostInHazard_) backToStart();
  lostInHazard_ = false;
  lossReason.clear();
  Time::setTimeScale(1);
}

void GameControllerMain::backToStart() {
  const int s = keys::selectedPlayer(store());
  const platform::Transform& start = positions.at(LevelSelectionManager::levelnumber - 1)->transform();
  platform::Transform& root = Playerss.at(s)->transform();
  root.setPosition(start.position());  // first: moving the root carries its children along
  // The form in play stands somewhere under the root; it goes back to the start, at rest.
  for (int i = 0; i < root.childCount(); ++i) {
    SceneObject& form = root.getChild(i).object();
    if (!form.activeSelf()) continue;
    form.transform().setPosition(start.position());
    form.transform().setRotation(start.rotation());
    if (platform::Rigidbody* body = form.getComponent<platform::Rigidbody>()) {
      body->setVelocity(platform::Vec3(0));
      body->setAngularVelocity(platform::Vec3(0));
    }
  }
}

void GameControllerMain::notwatchvideo() {
  watchvideodialog->setActive(false);
  LevelLoseGUI->setActive(true);
}

void GameControllerMain::CompleteMethod(bool /*completed*/, std::string /*advertiser*/) {}

void GameControllerMain::Restart() {
  AdvertisingService::instance().showInterstitial();
  Time::setTimeScale(1);
  platform::SceneManager& scenesManager = Engine::current().scenes();
  scenesManager.loadScene(scenesManager.activeScene().name());
}

void GameControllerMain::Next() {
  AdvertisingService::instance().showRewardedVideo(*this, "CompleteMethod", platform::AdReward::Nothing);
  LevelSelectionManager::levelnumber += 1;
  Time::setTimeScale(1);
  if (LevelSelectionManager::levelnumber > scenes::kLevels)
    Engine::current().scenes().loadScene(std::string(scenes::MainMenu));
  else
    Engine::current().scenes().loadScene(scenes::kObjective);
}

}  // namespace shift::game

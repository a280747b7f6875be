/*
 * Runs the front menu: the set-up step brings up advertising and puts sound and time back to
 * normal, and each button or the back key then switches a panel, opens an address, loads a scene
 * or quits. The two panels, HowToGUI and exitdialog, carry the menu's state as their active flags,
 * and Update reads those flags to decide what the back key does. Start has to find the click
 * object before a button that plays it can work.
 */
#include "game/flow/MainMenuManager.h"

#include "game/state/CalledNames.h"
#include "game/state/Scenes.h"
#include "game/state/Tags.h"
#include "platform/input/Input.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/services/Advertising.h"
#include "platform/services/Application.h"
#include "platform/ui/FocusNavigation.h"

namespace shift::game {

using platform::AdvertisingService;

// gameexit hands over "CompleteMethod" as text, so that entry and the string have to change
// together.
SHIFT_REGISTER(MainMenuManager) {
  r.field<&MainMenuManager::MoreAppsURL>("MoreAppsURL");
  r.field<&MainMenuManager::RateUsURL>("RateUsURL");
  r.field<&MainMenuManager::HowToGUI>("HowToGUI");
  r.field<&MainMenuManager::ButtonClickSound>("ButtonClickSound", platform::Access::ReadOnly);
  r.field<&MainMenuManager::exitdialog>("exitdialog");
  r.method<&MainMenuManager::PlayGame>("PlayGame");
  r.method<&MainMenuManager::HowTo>("HowTo");
  r.method<&MainMenuManager::Delay>("Delay");
  r.method<&MainMenuManager::HowToBack>("HowToBack");
  r.method<&MainMenuManager::MoreApps>("MoreApps");
  r.method<&MainMenuManager::RateUs>("RateUs");
  r.method<&MainMenuManager::gameexit>("gameexit");
  r.method<&MainMenuManager::exityes>("exityes");
  r.method<&MainMenuManager::exitno>("exitno");
  r.method<&MainMenuManager::CompleteMethod>("CompleteMethod");
}

void MainMenuManager::Start() {
  AdvertisingService& service = AdvertisingService::instance();
  service.initialize();
  service.showBanner(platform::BannerPosition::Top, platform::BannerType::Smart);
  ButtonClickSound = object().scene().findWithTag(tags::ButtonClick);
  // Sound pause and time scale are process-wide rather than part of this scene, so they are set
  // here whatever the previous scene left.
  platform::AudioListener::pause = false;
  platform::Time::setTimeScale(1);
}

void MainMenuManager::Update() {
  // Esc is the back key: it closes the panel on top; on the bare menu it asks whether to quit.
  // A panel's own back button may have taken the press already.
  if (!platform::Input::getButtonDown("Cancel") || platform::FocusNavigation::cancelTaken()) return;
  // The how-to panel is tested first, so with both panels active one press closes only that one
  // and the next press closes the exit dialog.
  if (HowToGUI->activeSelf())
    HowToBack();
  else if (exitdialog->activeSelf())
    exitno();
  else
    gameexit();
}

void MainMenuManager::PlayGame() {
  playClick();
  platform::Engine::current().scenes().loadScene(scenes::kPlayerSelection);
}

void MainMenuManager::HowTo() {
  HowToGUI->setActive(true);
  // The wait counts game time, so it relies on the scale of 1 set in Start; at scale 0 the panel
  // would stay up until HowToBack.
  Invoke(names::Delay, kHowToSeconds);
}

void MainMenuManager::Delay() { HowToGUI->setActive(false); }

void MainMenuManager::HowToBack() { HowToGUI->setActive(false); }

void MainMenuManager::MoreApps() {
  playClick();
  platform::Application::openAddress(MoreAppsURL);
}

void MainMenuManager::RateUs() {
  playClick();
  platform::Application::openAddress(RateUsURL);
}

void MainMenuManager::gameexit() {
  // Nothing here waits for the video: the dialog opens in the same call, however the video ends.
  AdvertisingService::instance().showRewardedVideo(*this, "CompleteMethod", platform::AdReward::Nothing);
  exitdialog->setActive(true);
}

void MainMenuManager::exityes() { platform::Application::quit(); }

void MainMenuManager::exitno() { exitdialog->setActive(false); }

void MainMenuManager::CompleteMethod(bool /*completed*/, std::string /*advertiser*/) {}

// PlayGame, MoreApps and RateUs call this before their own action, so without a click object or
// its audio source the scene load or the address is not reached.
void MainMenuManager::playClick() {
  platform::Ref<platform::AudioSource> click = ButtonClickSound->getComponent<platform::AudioSource>();
  click->Play();
}

}  // namespace shift::game

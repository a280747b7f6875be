/*
 * Runs the level menu on two pieces of state: the saved lock count, which decides the overlays to
 * hide, and the static levelnumber, which carries the choice into the scenes loaded next. Start
 * has to find the click object before LoadLevel or Back runs, since both play its sound before
 * they ask for a scene.
 */
#include "game/flow/LevelSelectionManager.h"

#include <string>

#include "game/state/SavedKeys.h"
#include "game/state/Scenes.h"
#include "game/state/Tags.h"
#include "platform/input/Input.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/services/Advertising.h"
#include "platform/store/Store.h"

namespace shift::game {

SHIFT_REGISTER(LevelSelectionManager) {
  r.staticField<&LevelSelectionManager::levelnumber>("levelnumber");
  r.field<&LevelSelectionManager::LevelLocked>("LevelLocked");
  r.field<&LevelSelectionManager::ButtonClickSound>("ButtonClickSound", platform::Access::ReadOnly);
  r.method<&LevelSelectionManager::locklevels>("locklevels");
  r.method<&LevelSelectionManager::LoadLevel>("LoadLevel");
  r.method<&LevelSelectionManager::Back>("Back");
  // Back hands this method to the advertising service by name, so the two strings must match.
  r.method<&LevelSelectionManager::CompleteMethod>("CompleteMethod");
}

void LevelSelectionManager::Start() {
  ButtonClickSound = object().scene().findWithTag(tags::ButtonClick);
  // The pause flag is static, and a lost level can leave it set, so the menu clears it here.
  platform::AudioListener::pause = false;
  platform::Time::setTimeScale(1);
  locklevels();
}

void LevelSelectionManager::Update() {
  if (platform::Input::getButtonDown("Cancel")) Back();  // the back key
  platform::Log::info("lock is{}", keys::locks(platform::Engine::current().store()));
}

void LevelSelectionManager::locklevels() {
  const int locks = keys::locks(platform::Engine::current().store());
  // The bound is inclusive because level 1 needs no unlocking: a count of 0 hides overlay 0, and 9
  // hides overlays 0 to 9.
  for (int i = 0; i <= locks; ++i) LevelLocked.at(i)->setActive(false);
}

void LevelSelectionManager::LoadLevel(int Level) {
  platform::AdvertisingService::instance().showInterstitial();
  playClick();
  // Throwing before the assignment keeps the previous levelnumber; the interstitial and the click
  // have already been requested by then.
  if (Level < 1 || Level > scenes::kLevels)
    throw platform::IndexOutOfRange("level " + std::to_string(Level) + " is not one of 1 to 10");
  levelnumber = Level;
  platform::Engine::current().scenes().loadScene(scenes::kObjective);
}

void LevelSelectionManager::Back() {
  platform::AdvertisingService::instance().showRewardedVideo(*this, "CompleteMethod", platform::AdReward::Nothing);
  playClick();
  platform::Engine::current().scenes().loadScene(std::string(scenes::PlayerSelection));
}

void LevelSelectionManager::CompleteMethod(bool /*completed*/, std::string /*advertiser*/) {}

void LevelSelectionManager::playClick() {
  platform::Ref<platform::AudioSource> click = ButtonClickSound->getComponent<platform::AudioSource>();
  click->Play();
}

}  // namespace shift::game

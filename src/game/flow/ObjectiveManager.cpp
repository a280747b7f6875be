/*
 * Shows the text for the level chosen earlier and leads on to loading or back to the level
 * selection. The choice arrives through the static LevelSelectionManager::levelnumber, which must
 * be set before Start runs. Both ways out ask for an advertisement, play the button sound and then
 * load a scene.
 */
#include "game/flow/ObjectiveManager.h"

#include "game/flow/LevelSelectionManager.h"
#include "game/state/Scenes.h"
#include "platform/input/Input.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/services/Advertising.h"
#include "platform/ui/Text.h"

namespace shift::game {

SHIFT_REGISTER(ObjectiveManager) {
  r.field<&ObjectiveManager::ads>("ads");
  r.field<&ObjectiveManager::btnsnd>("btnsnd");
  r.field<&ObjectiveManager::objectives>("objectives");
  r.field<&ObjectiveManager::objectivetxt>("objectivetxt");
  r.method<&ObjectiveManager::okbutton>("okbutton");
  r.method<&ObjectiveManager::Backbtn>("Backbtn");
  r.method<&ObjectiveManager::CompleteMethod>("CompleteMethod");
}

void ObjectiveManager::Start() {
  // Level numbers count from 1 and the list from 0, so level 3 reads entry 2. The entry is fetched
  // before the label is touched, which is why a bad number leaves the label alone.
  const std::string& objective = objectives.at(LevelSelectionManager::levelnumber - 1);
  objectivetxt->text = objective;
}

void ObjectiveManager::Update() {
  if (platform::Input::getButtonDown("Cancel")) Backbtn();  // the back key
}

void ObjectiveManager::okbutton() {
  platform::AdvertisingService::instance().showRewardedVideo(*this, "CompleteMethod", platform::AdReward::Nothing);
  ads->PlayOneShot(btnsnd);
  // The loading screen comes at once; the video's result is not waited for.
  platform::Engine::current().scenes().loadScene(scenes::kLoading);
}

void ObjectiveManager::Backbtn() {
  platform::AdvertisingService::instance().showInterstitial();
  ads->PlayOneShot(btnsnd);
  platform::Engine::current().scenes().loadScene(scenes::kLevelSelection);
}

void ObjectiveManager::CompleteMethod(bool /*completed*/, std::string /*advertiser*/) {}

}  // namespace shift::game

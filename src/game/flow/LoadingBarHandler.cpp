#include "game/flow/LoadingBarHandler.h"

#include "game/state/Scenes.h"
#include "platform/core/Errors.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Advertising.h"
#include "platform/ui/Image.h"

namespace shift::game {

SHIFT_REGISTER(LoadingBarHandler) { r.field<&LoadingBarHandler::fillBar>("fillBar"); }

void LoadingBarHandler::Start() {
  platform::AdvertisingService::instance().hideBanner();
  load_ = platform::Engine::current().scenes().loadSceneAsync(scenes::kGameplay);
  load_->allowSceneActivation = false;
}

void LoadingBarHandler::Update() {
  // A sponsor card over the screen holds the bar, so the player sees it fill once the card is gone.
  if (platform::Engine::current().time().interrupted) return;
  platform::Ref<platform::Image> bar = fillBar->getComponent<platform::Image>();
  bar->setFillAmount(bar->fillAmount + kFillPerFrame);
  // The setter clamps, so a full bar reads exactly 1.
  if (bar->fillAmount >= 1.0f) {
    if (!load_) throw platform::MissingReference("LoadingBarHandler has no background load");
    load_->allowSceneActivation = true;
  }
}

}  // namespace shift::game

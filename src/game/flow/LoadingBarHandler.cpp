#include "game/flow/LoadingBarHandler.h"

#include "game/state/Scenes.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/scene/Time.h"
#include "platform/ui/Gui.h"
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
  if (load_ && load_->failed()) {
    // The time scale may be 0 here; the faults stay up for real seconds.
    const float now = platform::Time::unscaledTime();
    if (failedAt_ < 0) {
      failedAt_ = now;
      platform::Log::info("The level could not be loaded; back to the main menu in {} seconds.",
                          static_cast<int>(kFaultSeconds));
    } else if (!leaving_ && now - failedAt_ >= kFaultSeconds) {
      leaving_ = true;
      platform::Engine::current().scenes().loadScene(scenes::kMainMenu);
    }
    return;
  }
  platform::Ref<platform::Image> bar = fillBar->getComponent<platform::Image>();
  bar->setFillAmount(bar->fillAmount + kFillPerFrame);
  // The setter clamps, so a full bar reads exactly 1.
  if (bar->fillAmount >= 1.0f) {
    if (!load_) throw platform::MissingReference("LoadingBarHandler has no background load");
    load_->allowSceneActivation = true;
  }
}

void LoadingBarHandler::OnGUI() {
  if (failedAt_ < 0) return;
  const std::vector<std::string>& faults = load_->faults();
  std::string text = "The level could not be loaded.\n\n";
  for (size_t i = 0; i < faults.size() && i < kFaultLinesShown; ++i) text += faults[i] + "\n";
  if (faults.size() > kFaultLinesShown)
    text += fmt::format("... and {} more in the log.\n", faults.size() - kFaultLinesShown);
  text += "\nBack to the main menu in a moment.";
  const float w = static_cast<float>(platform::Screen::width());
  const float h = static_cast<float>(platform::Screen::height());
  // Nearly opaque and over the bar and its "loading" line, which no longer tell the truth.
  static platform::GuiSkin skin;
  skin.fontSize = 20;
  skin.boxBackground = {0.04f, 0.05f, 0.09f, 0.94f};
  platform::Gui::setSkin(&skin);
  platform::Gui::box({w * 0.06f, h * 0.34f, w * 0.88f, h * 0.62f}, "");
  platform::Gui::label({w * 0.08f, h * 0.38f, w * 0.84f, h * 0.55f}, text);
  platform::Gui::setSkin(nullptr);
}

}  // namespace shift::game

/*
 * Asks for consent on the start screen and remembers a yes. Start shows or hides Panel from one
 * stored number, Iaccept writes that number and, where needed, the advertising consent, and
 * NotNowbtn writes nothing, so the question returns the next time Start runs.
 */
#include "game/flow/MainscreenManager.h"

#include "game/state/SavedKeys.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/services/Advertising.h"
#include "platform/services/Application.h"
#include "platform/store/Store.h"

namespace shift::game {

SHIFT_REGISTER(MainscreenManager) {
  r.field<&MainscreenManager::Panel>("Panel");
  r.method<&MainscreenManager::privacy>("privacy");
  r.method<&MainscreenManager::Iaccept>("Iaccept");
  r.method<&MainscreenManager::NotNowbtn>("NotNowbtn");
}

void MainscreenManager::Start() {
  // A key that was never written has to read as 0 for the first run to show the panel.
  Panel->setActive(platform::Engine::current().store().getInt(keys::Once) == 0);
}

void MainscreenManager::privacy(std::string str) { platform::Application::openAddress(str); }

void MainscreenManager::Iaccept() {
  platform::Engine::current().store().setInt(keys::Once, 1);
  platform::AdvertisingService& service = platform::AdvertisingService::instance();
  // An answer recorded earlier stands.
  if (!service.isConsentRecorded()) service.recordConsent(true);
  Panel->setActive(false);
}

void MainscreenManager::NotNowbtn() { Panel->setActive(false); }

}  // namespace shift::game

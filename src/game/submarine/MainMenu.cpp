/*
 * Carries out the four menu actions, each a single call into the engine's scene loader or the
 * application service, with no state kept between them.
 */
#include "game/submarine/MainMenu.h"

#include "game/state/Scenes.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/services/Application.h"

namespace shift::game {

SHIFT_REGISTER(MainMenu) {
  r.field<&MainMenu::storePageURL>("storePageURL");
  r.method<&MainMenu::PlayGame>("PlayGame");
  r.method<&MainMenu::BackToMain>("BackToMain");
  r.method<&MainMenu::FeedBack>("FeedBack");
  r.method<&MainMenu::ExitGame>("ExitGame");
}

// The scene name comes from the shared constants, so a renamed scene is changed there and not in
// this menu.
void MainMenu::PlayGame() { platform::Engine::current().scenes().loadScene(std::string(scenes::Submarine)); }

void MainMenu::BackToMain() { platform::Engine::current().scenes().loadScene(std::string(scenes::MainMenu)); }

void MainMenu::FeedBack() { platform::Application::openAddress(storePageURL); }

void MainMenu::ExitGame() { platform::Application::quit(); }

}  // namespace shift::game

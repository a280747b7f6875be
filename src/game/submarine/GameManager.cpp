/*
 * Counts the submarine game's kills into a score and controls pausing through the time scale.
 * Kills arrive through the saved key enemydie, which Update drains into score and copies to
 * GamePoints, where DamageController::Die picks them up for the total. Start must clear both keys
 * so that each game begins at zero.
 */
#include "game/submarine/GameManager.h"

#include <fmt/format.h>

#include "game/state/SavedKeys.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/store/Store.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"

namespace shift::game {

using platform::Access;

namespace {
platform::Store& store() { return platform::Engine::current().store(); }
}

SHIFT_REGISTER(GameManager) {
  r.field<&GameManager::isGamePaused>("isGamePaused", Access::ReadOnly);
  r.field<&GameManager::PauseText>("PauseText");
  r.field<&GameManager::upgradesMenu>("upgradesMenu");
  r.field<&GameManager::score>("score", Access::ReadOnly);
  r.field<&GameManager::Points>("Points");
  r.method<&GameManager::SwitchGameState>("SwitchGameState");
  r.method<&GameManager::AddPoints>("AddPoints");
  r.method<&GameManager::OpenUpgradesMenu>("OpenUpgradesMenu");
  r.method<&GameManager::CloseUpgradesMenu>("CloseUpgradesMenu");
}

void GameManager::Start() {
  store().setInt(keys::GamePoints, 0);
  // Kills left over from an earlier game are not this game's.
  store().setInt(keys::enemydie, 0);
  PauseText->setText("Pause");
  score = 0;
  Points->setText("Points : 0");
  isGamePaused = false;
  upgradesMenu->setActive(false);
}

void GameManager::Update() {
  const int destroyed = store().getInt(keys::enemydie);
  if (destroyed <= 0) return;
  // Several kills may be waiting: a score of 4 with 2 pending becomes 6.
  score += destroyed;
  Points->setText(fmt::format("Points : {}", score));
  store().setInt(keys::GamePoints, score);
  // Clearing the key marks these kills as counted; otherwise they would be added again on the next
  // frame.
  store().setInt(keys::enemydie, 0);
}

void GameManager::SwitchGameState() {
  // Reads the flag before it is flipped, so a paused game gets scale 1.
  platform::Time::setTimeScale(isGamePaused ? 1.0f : 0.0f);
  isGamePaused = !isGamePaused;
  PauseText->setText(isGamePaused ? "Resume" : "Pause");
}

// Goes straight to the saved total and leaves score and GamePoints alone.
void GameManager::AddPoints(int numPoints) { store().setInt(keys::Points, store().getInt(keys::Points) + numPoints); }

void GameManager::OpenUpgradesMenu() {
  platform::Time::setTimeScale(0);
  upgradesMenu->setActive(true);
}

void GameManager::CloseUpgradesMenu() {
  upgradesMenu->setActive(false);
  platform::Time::setTimeScale(1);
}

}  // namespace shift::game

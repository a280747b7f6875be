#include "game/missions/DefeatEnemiesStage.h"

#include <fmt/format.h>

#include "game/missions/EnemyAI.h"
#include "game/missions/EnemySpawner.h"
#include "game/player/ShootScript.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"

namespace shift::game {

using platform::Access;
using platform::SceneObject;

SHIFT_REGISTER(DefeatEnemiesStage) {
  r.field<&DefeatEnemiesStage::enemies>("enemies");
  r.field<&DefeatEnemiesStage::spawner>("spawner");
  r.field<&DefeatEnemiesStage::enemyTag>("enemyTag");
  r.field<&DefeatEnemiesStage::roster>("roster");
  r.field<&DefeatEnemiesStage::chaseTargets>("chaseTargets");
  r.field<&DefeatEnemiesStage::clearDelay>("clearDelay");
  r.field<&DefeatEnemiesStage::reveal>("reveal");
  r.field<&DefeatEnemiesStage::conceal>("conceal");
  r.field<&DefeatEnemiesStage::onComplete>("onComplete");
  r.field<&DefeatEnemiesStage::onNextStageReached>("onNextStageReached");
  r.field<&DefeatEnemiesStage::status>("status");
  r.field<&DefeatEnemiesStage::statusFormat>("statusFormat");
  r.field<&DefeatEnemiesStage::reinforcements>("reinforcements");
  r.field<&DefeatEnemiesStage::sent>("sent", Access::ReadOnly);
  r.field<&DefeatEnemiesStage::down>("down", Access::ReadOnly);
  r.field<&DefeatEnemiesStage::alive>("alive", Access::ReadOnly);
  r.field<&DefeatEnemiesStage::done>("done", Access::ReadOnly);
  r.field<&DefeatEnemiesStage::reached>("reached", Access::ReadOnly);
  r.method<&DefeatEnemiesStage::NextStageReached>("NextStageReached");
}

namespace {
// Room for the placed robots and a good many reinforcements before the list ever grows.
constexpr size_t kWatchedReserve = 32;
}  // namespace

void DefeatEnemiesStage::Start() {
  watched_.reserve(kWatchedReserve);
  for (int i = 0; i < enemies.count(); ++i) watch(*enemies.at(i));
  showStatus();
}

void DefeatEnemiesStage::watch(EnemyAI& ai) {
  for (const Watched& w : watched_)
    if (w.ai.getOrNull() == &ai) return;
  watched_.push_back({&ai, -1, false});
  if (static_cast<int>(watched_.size()) > enemies.count()) ++sent;
}

int DefeatEnemiesStage::total() const { return reinforcements < 0 ? -1 : enemies.count() + reinforcements; }

void DefeatEnemiesStage::pickUpNewcomers() {
  // Only a rise of the tag count beyond what is watched and shown can mean a newcomer, so the
  // scan (which builds a list) runs on the frames something was sent, not every frame.
  int shown = 0;
  for (const Watched& w : watched_)
    if (EnemyAI* ai = w.ai.getOrNull(); ai && ai->object().activeInHierarchy()) ++shown;
  if (object().scene().countWithTag(enemyTag) <= shown) return;
  for (SceneObject* o : object().scene().findObjectsWithTag(enemyTag))
    if (EnemyAI* ai = o->getComponent<EnemyAI>()) watch(*ai);
}

void DefeatEnemiesStage::aim() {
  SceneObject* target = nullptr;
  for (int i = 0; i < chaseTargets.count() && !target; ++i)
    if (SceneObject* t = chaseTargets.at(i).getOrNull(); t && t->activeInHierarchy()) target = t;
  if (!target) return;
  // Every frame, not once: a robot sets its own target before its first frame, whenever that is.
  for (const Watched& w : watched_)
    if (EnemyAI* ai = w.ai.getOrNull(); ai && !ai->IsDead) ai->Player = target;
}

void DefeatEnemiesStage::Update() {
  pickUpNewcomers();
  aim();
  // The goal may be set after the start (a script, a later stage); the status follows it.
  if (total() != shownTotal_) showStatus();
  const float now = platform::Time::time();
  alive = 0;
  for (Watched& w : watched_) {
    EnemyAI* ai = w.ai.getOrNull();
    if (!ai) continue;
    if (!ai->IsDead) {
      ++alive;
      continue;
    }
    if (w.downAt < 0) {
      w.downAt = now;
      ++down;
      wentDown(ai->object());
      showStatus();
    }
    if (!w.cleared && clearDelay >= 0 && now - w.downAt >= clearDelay) {
      w.cleared = true;
      ai->object().setActive(false);
    }
  }

  if (reinforcements >= 0) {
    // A finite goal: the spawner sends exactly the stated number, and the stage is won when that
    // many robots besides the placed ones are down.
    if (sent >= reinforcements)
      if (EnemySpawner* s = spawner.getOrNull()) s->Enabled = false;
    if (down >= total() && alive == 0 && !done) complete();
    return;
  }
  int placedLeft = 0;
  for (int i = 0; i < enemies.count(); ++i)
    if (EnemyAI* ai = enemies.at(i).getOrNull(); ai && !ai->IsDead) ++placedLeft;
  if (placedLeft > 0) return;
  if (EnemySpawner* s = spawner.getOrNull()) s->Enabled = false;
  if (alive == 0 && !done) complete();
}

void DefeatEnemiesStage::wentDown(SceneObject& robot) {
  // The body lies there until it is cleared; it should not stop a car that appears on it.
  if (platform::Collider* body = robot.getComponent<platform::Collider>()) body->setEnabled(false);
  ShootScript* shoot = roster.getOrNull();
  if (!shoot) return;
  auto& robots = shoot->EnemiesInScene;
  for (int i = 0; i < robots.count(); ++i) {
    if (robots.at(i).getOrNull() != &robot) continue;
    robots.erase(robots.begin() + i);
    // The car form of entry i goes with it, keeping the two lists paired.
    if (i < shoot->EnemiesCars.count()) shoot->EnemiesCars.erase(shoot->EnemiesCars.begin() + i);
    return;
  }
}

void DefeatEnemiesStage::complete() {
  done = true;
  for (int i = 0; i < conceal.count(); ++i) conceal.at(i)->setActive(false);
  for (int i = 0; i < reveal.count(); ++i) reveal.at(i)->setActive(true);
  for (int i = 0; i < onComplete.count(); ++i) onComplete.at(i).invoke();
}

void DefeatEnemiesStage::NextStageReached() {
  if (!done || reached) return;
  reached = true;
  for (int i = 0; i < onNextStageReached.count(); ++i) onNextStageReached.at(i).invoke();
}

void DefeatEnemiesStage::showStatus() {
  shownTotal_ = total();
  platform::Text* t = status.getOrNull();
  if (!t) return;
  t->text = fmt::format(fmt::runtime(statusFormat), down, shownTotal_);
}

}  // namespace shift::game

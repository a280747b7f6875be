/*
 * Update runs the stage in a fixed order: counts, status text, the state of the player's cars,
 * aiming, firing, then loss and win. The counts are taken afresh from the lists each frame, so
 * opponents need not report their deaths. Once won or lost is set, Update returns at once.
 */
#include "game/missions/BothFormsStage.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/missions/EnemyAI.h"
#include "game/missions/carAi.h"
#include "game/player/CarScript.h"
#include "platform/input/Input.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(BothFormsStage) {
  r.field<&BothFormsStage::robots>("robots");
  r.field<&BothFormsStage::cars>("cars");
  r.field<&BothFormsStage::playerCars>("playerCars");
  r.field<&BothFormsStage::reveal>("reveal");
  r.field<&BothFormsStage::carOnly>("carOnly");
  r.field<&BothFormsStage::onLost>("onLost");
  r.field<&BothFormsStage::onFire>("onFire");
  r.field<&BothFormsStage::fireButton>("fireButton");
  r.field<&BothFormsStage::fireInterval>("fireInterval");
  r.field<&BothFormsStage::status>("status");
  r.field<&BothFormsStage::statusFormat>("statusFormat");
  r.field<&BothFormsStage::robotsDown>("robotsDown", Access::ReadOnly);
  r.field<&BothFormsStage::carsDown>("carsDown", Access::ReadOnly);
  r.field<&BothFormsStage::won>("won", Access::ReadOnly);
  r.field<&BothFormsStage::lost>("lost", Access::ReadOnly);
}

namespace {
// A form that left the scene can no longer fight: it counts as down.
template <typename T>
int countDown(const platform::List<platform::Ref<T>>& forms) {
  return static_cast<int>(std::count_if(forms.begin(), forms.end(), [](const platform::Ref<T>& f) {
    const T* form = f.getOrNull();
    return !form || form->IsDead;
  }));
}
}  // namespace

void BothFormsStage::Update() {
  if (won || lost) return;
  robotsDown = countDown(robots);
  carsDown = countDown(cars);
  showStatus();
  bool driving = false;
  bool wrecked = false;
  // A car counts as driving only while active in the hierarchy, but a dead one counts as wrecked
  // even when hidden.
  for (const platform::Ref<CarScript>& c : playerCars) {
    const CarScript* car = c.getOrNull();
    if (!car) continue;
    driving = driving || car->object().activeInHierarchy();
    wrecked = wrecked || car->IsDead;
  }
  for (const platform::Ref<platform::SceneObject>& o : carOnly)
    if (platform::SceneObject* shown = o.getOrNull(); shown && shown->activeSelf() != driving) shown->setActive(driving);
  aimCars();
  const platform::SceneObject* button = fireButton.getOrNull();
  const bool held = driving && (FireTrigger::keyHeld() || (button && FireTrigger::buttonHeld(*button)));
  // Called on foot too, with both inputs false, so the trigger also gets the frames in which fire
  // is not held.
  if (trigger_.due(driving && FireTrigger::keyPressed(), held, fireInterval)) onFire.invoke();
  // The loss is tested before the win, so a frame that has both a wrecked player car and the last
  // opponent down is lost.
  if (wrecked) {
    // Marked first: a binding that fails must not call the loss again every frame.
    lost = true;
    onLost.invoke();
    return;
  }
  const int opponents = static_cast<int>(robots.size() + cars.size());
  // Both forms count: three robots and three cars need six down. Without the check for zero, empty
  // lists would win at once.
  if (opponents > 0 && robotsDown + carsDown == opponents) {
    won = true;
    for (const platform::Ref<platform::SceneObject>& o : reveal) o->setActive(true);
  }
}

void BothFormsStage::aimCars() {
  platform::SceneObject* player = nullptr;
  for (const platform::Ref<carAi>& c : cars) {
    carAi* car = c.getOrNull();
    if (!car) continue;
    const platform::SceneObject* aimed = car->Player.getOrNull();
    if (aimed && aimed->activeInHierarchy()) continue;
    // The scene is searched only when some car needs a new target, and a player once found serves
    // the remaining cars.
    if (!player) player = object().scene().findWithTag("PlayerCar");
    if (player) car->Player = player;
  }
}

void BothFormsStage::showStatus() {
  platform::Text* text = status.getOrNull();
  // The shown counts start at -1, which no count can equal, so the first call writes the text even
  // with nothing down.
  if (!text || (robotsDown == shownRobots_ && carsDown == shownCars_)) return;
  shownRobots_ = robotsDown;
  shownCars_ = carsDown;
  text->setText(fmt::format(fmt::runtime(statusFormat), robotsDown, robots.size(), carsDown, cars.size()));
}

}  // namespace shift::game

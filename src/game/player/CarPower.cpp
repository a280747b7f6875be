#include "game/player/CarPower.h"

#include "game/flow/GameControllerMain.h"
#include "game/state/Tags.h"
#include "platform/physics/Collision.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Object.h"
#include "platform/ui/Slider.h"

namespace shift::game {

SHIFT_REGISTER(CarPower) {
  r.field<&CarPower::sd>("sd");
  r.field<&CarPower::isgameover>("isgameover");
  r.field<&CarPower::gm>("gm");
  r.staticField<&CarPower::ispower>("ispower");
}

void CarPower::Start() { sd->setValue(kFullPower); }

void CarPower::Update() {
  if (sd->value <= 0 && !isgameover) {
    gm->LevelLoseBecause(kOutOfPowerReason);
    ispower = true;
    isgameover = true;
  }
}

void CarPower::OnCollisionEnter(const platform::Collision& collision) {
  const platform::SceneObject& other = platform::Ref<platform::SceneObject>(collision.object).get();
  if (!other.compareTag(tags::City)) return;
  platform::Slider& bar = *sd;
  // The slider clamps, so the last crash stops the bar at its minimum.
  if (bar.value > 0) bar.setValue(bar.value - kCrashCost);
}

}  // namespace shift::game

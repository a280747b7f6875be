#include "game/player/CarPower.h"

#include "game/flow/GameControllerMain.h"
#include "game/state/Tags.h"
#include "platform/physics/Collision.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"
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
  const double now = platform::Time::timeAsDouble();
  // Forget touches whose grace is over, so the table stays small and holds no object long gone.
  std::erase_if(costlyTouchAt_, [now](const auto& touch) { return now - touch.second >= kCrashGrace; });
  if (costlyTouchAt_.contains(&other)) return;
  platform::Slider& bar = *sd;
  // The slider clamps, so the last crash stops the bar at its minimum.
  if (bar.value > 0) {
    bar.setValue(bar.value - kCrashCost);
    costlyTouchAt_[&other] = now;
  }
}

}  // namespace shift::game

#include "game/player/FireTrigger.h"

#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"
#include "platform/ui/Selectable.h"

namespace shift::game {

bool FireTrigger::keyPressed() {
  return platform::Input::getButtonDown("Fire1");
}

bool FireTrigger::keyHeld() { return platform::Input::getButton("Fire1"); }

bool FireTrigger::buttonHeld(const platform::SceneObject& button) {
  const auto* control = button.getComponent<platform::Selectable>();
  return control && control->isPressed();
}

bool FireTrigger::due(bool pressedNow, bool held, float interval) {
  if (pressedNow) {
    sinceShot_ = 0;
    return true;
  }
  if (!held) {
    sinceShot_ = 0;
    return false;
  }
  sinceShot_ += platform::Time::deltaTime();
  // A hair of slack: sixty frames of 1/60 s make one second, not one second less an ulp.
  if (interval <= 0 || sinceShot_ + 1e-5f < interval) return false;
  sinceShot_ -= interval;
  return true;
}

}  // namespace shift::game

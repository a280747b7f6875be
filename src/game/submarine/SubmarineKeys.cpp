#include "game/submarine/SubmarineKeys.h"

#include "game/submarine/LeakController.h"
#include "platform/input/Input.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"

namespace shift::game {

using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Input;
using platform::KeyCode;

namespace {
// A stick counts as pushed past half way, so resting a thumb on it does nothing.
constexpr float kStickPushed = 0.5f;

bool key(KeyCode a, KeyCode b = KeyCode::None) { return Input::getKey(a) || (b != KeyCode::None && Input::getKey(b)); }
bool pad(GamepadButton b) { return Input::gamepadButton(b); }

// A click on an edge, only on a control a player could press now.
void clickOn(bool pressedNow, platform::Button* b) {
  if (pressedNow && b && platform::shownOnScreen(b->object())) b->click();
}
}  // namespace

SHIFT_REGISTER(SubmarineKeys) {
  r.field<&SubmarineKeys::climb>("climb");
  r.field<&SubmarineKeys::dive>("dive");
  r.field<&SubmarineKeys::turnLeft>("turnLeft");
  r.field<&SubmarineKeys::turnRight>("turnRight");
  r.field<&SubmarineKeys::fire>("fire");
  r.field<&SubmarineKeys::switchWeapon>("switchWeapon");
  r.field<&SubmarineKeys::multipleTorpedos>("multipleTorpedos");
  r.field<&SubmarineKeys::guidedTorpedos>("guidedTorpedos");
  r.field<&SubmarineKeys::armour>("armour");
  r.field<&SubmarineKeys::precision>("precision");
  r.field<&SubmarineKeys::pause>("pause");
  r.field<&SubmarineKeys::upgrades>("upgrades");
  r.field<&SubmarineKeys::leaks>("leaks");
}

void SubmarineKeys::Update() {
  const float sx = Input::gamepadAxis(GamepadAxis::LeftX), sy = Input::gamepadAxis(GamepadAxis::LeftY);
  const bool now[kHeldCount] = {
      key(KeyCode::W, KeyCode::UpArrow) || sy > kStickPushed || pad(GamepadButton::DPadUp),
      key(KeyCode::S, KeyCode::DownArrow) || sy < -kStickPushed || pad(GamepadButton::DPadDown),
      key(KeyCode::A, KeyCode::LeftArrow) || sx < -kStickPushed || pad(GamepadButton::DPadLeft),
      key(KeyCode::D, KeyCode::RightArrow) || sx > kStickPushed || pad(GamepadButton::DPadRight),
      key(KeyCode::Space, KeyCode::LeftControl) || pad(GamepadButton::South) || pad(GamepadButton::West),
      key(KeyCode::R) || pad(GamepadButton::East),
  };
  platform::HoldButton* holds[kRepair] = {climb.getOrNull(), dive.getOrNull(), turnLeft.getOrNull(),
                                          turnRight.getOrNull(), fire.getOrNull()};
  for (int i = 0; i < kRepair; ++i) {
    platform::HoldButton* b = holds[i];
    if (!b || now[i] == held_[i]) continue;
    if (now[i] && platform::shownOnScreen(b->object()))
      b->press();
    else if (!now[i])
      b->release();
  }
  if (LeakController* l = leaks.getOrNull()) {
    if (now[kRepair] && !held_[kRepair])
      l->BeginLeakRepair({l->repairAreaStartX + l->repairAreaWidth / 2, l->repairAreaStartY + l->repairAreaHeight / 2, 0});
    else if (!now[kRepair] && held_[kRepair])
      l->EndLeakRepair();
  }
  for (int i = 0; i < kHeldCount; ++i) held_[i] = now[i];

  struct Click {
    KeyCode key, otherKey;
    GamepadButton button;
    platform::Button* control;
  };
  const Click clicks[kClickCount] = {
      {KeyCode::Tab, KeyCode::None, GamepadButton::North, switchWeapon.getOrNull()},
      {KeyCode::Alpha1, KeyCode::None, GamepadButton::LeftShoulder, multipleTorpedos.getOrNull()},
      {KeyCode::Alpha2, KeyCode::None, GamepadButton::RightShoulder, guidedTorpedos.getOrNull()},
      {KeyCode::Alpha3, KeyCode::None, GamepadButton::RightStick, armour.getOrNull()},
      {KeyCode::Z, KeyCode::None, GamepadButton::LeftStick, precision.getOrNull()},
      {KeyCode::P, KeyCode::Escape, GamepadButton::Start, pause.getOrNull()},
      {KeyCode::U, KeyCode::None, GamepadButton::Back, upgrades.getOrNull()},
  };
  for (int i = 0; i < kClickCount; ++i) {
    const Click& c = clicks[i];
    const bool down = key(c.key, c.otherKey) || pad(c.button);
    clickOn(down && !clickHeld_[i], c.control);
    clickHeld_[i] = down;
  }
}

}  // namespace shift::game

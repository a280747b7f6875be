/*
 * Derives the label from the selected weapon each frame, with anything but MachineGun reading
 * TORPEDO, and sets the text only when it differs.
 */
#include "game/submarine/WeaponLabel.h"

#include "game/submarine/Weapons.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Text.h"

namespace shift::game {

SHIFT_REGISTER(WeaponLabel) { r.field<&WeaponLabel::weapons>("weapons"); }

void WeaponLabel::Update() {
  platform::Text* text = &object().require<platform::Text>();
  const char* name = weapons->selectedWeapon == Weapons::WeaponType::MachineGun ? "GUN" : "TORPEDO";
  if (text->text != name) text->setText(name);
}

}  // namespace shift::game

#include "game/submarine/WeaponLabel.h"

#include "game/submarine/Weapons.h"
#include "platform/core/Errors.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Text.h"

namespace shift::game {

SHIFT_REGISTER(WeaponLabel) { r.field<&WeaponLabel::weapons>("weapons"); }

void WeaponLabel::Update() {
  platform::Text* text = getComponent<platform::Text>();
  if (!text) throw platform::MissingReference(object().path() + " has no Text");
  const char* name = weapons->selectedWeapon == Weapons::WeaponType::MachineGun ? "GUN" : "TORPEDO";
  if (text->text != name) text->setText(name);
}

}  // namespace shift::game

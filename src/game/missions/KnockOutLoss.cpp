/*
 * Mirrors the health of whichever fighter is active onto the bar each frame and reports the first
 * knock-out through a binding, latched by a flag that nothing here resets.
 */
#include "game/missions/KnockOutLoss.h"

#include <algorithm>

#include "platform/kit/CharacterBase.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Slider.h"

namespace shift::game {

using platform::Access;

SHIFT_REGISTER(KnockOutLoss) {
  r.field<&KnockOutLoss::fighters>("fighters");
  r.field<&KnockOutLoss::bar>("bar");
  r.field<&KnockOutLoss::onKnockedOut>("onKnockedOut");
  r.field<&KnockOutLoss::knockedOut>("knockedOut", Access::ReadOnly);
}

void KnockOutLoss::Update() {
  for (const platform::Ref<platform::CharacterBase>& f : fighters) {
    const platform::CharacterBase* fighter = f.getOrNull();
    if (!fighter || !fighter->object().activeInHierarchy()) continue;
    if (platform::Slider* s = bar.getOrNull()) {
      // The maximum goes first, so the value is set against this fighter's own range after a
      // change of form.
      s->maxValue = fighter->maxHealth;
      // Health of -15 shows as 0.
      s->setValue(std::max(0.0f, fighter->currentHealth));
    }
    if (!knockedOut && fighter->currentHealth <= 0) {
      // Marked first: a binding that fails must not call the loss again every frame.
      knockedOut = true;
      onKnockedOut.invoke();
    }
  }
}

}  // namespace shift::game

#pragma once
// KnockOutLoss: loses a fight on foot when the player is knocked out. It watches the health of
// every character's fighting form (`fighters`, one per player number; only the one in play is
// active) and shows the active one's health on `bar`. The first frame an active fighter's health
// is used up (0 or less), it calls `onKnockedOut` once (the in-level controller's loss) and sets
// `knockedOut`; after that it only keeps the bar up to date.
//
// Unset or destroyed entries are skipped; with no bar the health is simply not shown.
#include "platform/core/List.h"
#include "platform/reflect/Binding.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class CharacterBase;
class Slider;
}  // namespace shift::platform

namespace shift::game {

class KnockOutLoss : public platform::Behaviour {
  SHIFT_CLASS(KnockOutLoss, platform::Behaviour)

 public:
  platform::List<platform::Ref<platform::CharacterBase>> fighters;  // each character's robot form
  platform::Ref<platform::Slider> bar;                              // shows the active fighter's health
  platform::MethodBinding onKnockedOut;                             // called once, at the knock-out
  bool knockedOut = false;                                          // read-only

  // Shows the active fighter's health and loses the fight at its knock-out.
  void Update() override;
};

}  // namespace shift::game

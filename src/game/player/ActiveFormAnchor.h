#pragma once
// ActiveFormAnchor: keeps a character's root object standing where the character actually is.
// A character root holds its forms as children (the car, the fighting robot); only one of them is
// active at a time and it moves by itself (the robot on its animation's root motion, the car on
// its rigid body), which would leave the root behind at the level's start. Whatever follows the
// root (the enemies that chase the "PlayerCar" object, the minimap, the root's follow camera)
// would then follow an empty spot.
//
// Every LateUpdate (after physics and animation have moved the form) the root moves to the first
// active child's world position and that child's local offset becomes zero, so the form itself
// stays exactly where it was in the world (a car keeps its body's pose, so the physics sees no
// jump). The root's rotation is left alone, and so is every inactive child: the transformation
// places the next form at the old one's world position, which is the root's.
//
// A root without an active child stays where it is.
#include "platform/scene/Object.h"

namespace shift::game {

class ActiveFormAnchor : public platform::Behaviour {
  SHIFT_CLASS(ActiveFormAnchor, platform::Behaviour)

 public:
  int anchoredChild = -1;  // index of the child followed last frame, -1 for none (read-only)

  // Moves the root onto its active form (see above).
  void LateUpdate() override;
  // The same step, for code that moved a form and needs the root in place at once.
  void anchor();
};

}  // namespace shift::game

#pragma once
// MissionZone: a stand-in mission stage. A trigger volume on the same object (a Collider with
// isTrigger set) reports entries; when the entering collider's object, or the object of the rigid
// body it rides on, carries one of `tags`, the zone calls `onEnter` (the finish zone of a level
// calls GameControllerMain.Wait2, a hazard zone Wait). With `once` set the zone then disarms
// itself, so a player lingering at the line ends the level once.
//
// A disarmed zone (its component disabled) or one on an inactive object reacts to nothing,
// Trigger included. A binding without a target or method stops the call at that step (the frame
// loop logs it) and the zone stays armed.
#include <string>

#include "platform/core/List.h"
#include "platform/reflect/Binding.h"
#include "platform/scene/Object.h"

namespace shift::game {

class MissionZone : public platform::Behaviour {
  SHIFT_CLASS(MissionZone, platform::Behaviour)

 public:
  platform::List<std::string> tags{"Player", "PlayerCar"};  // who sets the zone off
  platform::MethodBinding onEnter;                           // what it calls
  bool once = true;                                          // disarm after the first entry
  int entries = 0;                                           // times it went off (read-only)

  // Goes off when `other` (or the body it rides on) carries one of the tags.
  void OnTriggerEnter(platform::Collider& other) override;
  // Goes off as if a tagged object had entered: for controls and checks that reach no volume.
  void Trigger();
  // Stops reacting until Arm.
  void Disarm();
  // Reacts again.
  void Arm();

  // True when the object carries one of the tags.
  bool counts(const platform::SceneObject& object) const;
};

}  // namespace shift::game

#pragma once
// ParkingPadLight: lights one of a bay's two pads while the matching parking sensor is on it, so
// a driver sees which end of the vehicle is in and which is not (the vehicle parks once both are
// lit at the same time). It reads the very flag the parking stage polls: the front or back flag
// of stage one (the pickup) or of stage two (the hospital). `lit` is the pad's lit look, shown
// exactly while that flag is raised.
#include "platform/scene/Object.h"

namespace shift::game {

class ParkingPadLight : public platform::Behaviour {
  SHIFT_CLASS(ParkingPadLight, platform::Behaviour)

 public:
  bool hospital = false;  // stage two's flags (else stage one's)
  bool back = false;      // the back sensor's flag (else the front's)
  platform::Ref<platform::SceneObject> lit;

  // Shows `lit` while the flag is raised and hides it otherwise.
  void LateUpdate() override;

  // The flag this pad shows.
  bool sensed() const;
};

}  // namespace shift::game

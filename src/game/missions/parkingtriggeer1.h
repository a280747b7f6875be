#pragma once
// parkingtriggeer1: the back parking sensor of stage two. A trigger volume on the player's
// vehicle, on an object tagged "CTB"; while it is inside the bay's back marker (tagged "TP1") it
// holds `isbacktt` true, which `Parking1` polls every frame. It clears the flag when it starts, so
// a flag left raised when an earlier scene of the process ended never counts in this one.
//
// Its process-wide state starts at zero when the process starts, and no scene load resets it.
#include "platform/scene/Object.h"

namespace shift::game {

class parkingtriggeer1 : public platform::Behaviour {
  SHIFT_CLASS(parkingtriggeer1, platform::Behaviour)

 public:
  // Stage two: the back sensor is inside the back marker.
  static inline bool isbacktt = false;

  // Clears the flag.
  void Start() override;
  // The marker entered: raises the flag and logs it.
  void OnTriggerEnter(platform::Collider& other) override;
  // The marker left: clears the flag.
  void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace shift::game

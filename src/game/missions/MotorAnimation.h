#pragma once
// MotorAnimation: the rider of the keyboard-ridden motorcycle (the one MotorCamera and MotorGUI
// read). The crash and the rest time are RiderAnimation's; this one also holds the bike's crash
// flag while the rider is off, so the bike neither drives nor steers without him, and picks
// the clip: standing up to 2 km/h, reversing in gear 0, riding up to 20 km/h, jumping in the
// air, leaning into the steering, else riding.
#include "game/missions/RiderAnimation.h"

namespace shift::game {

class MotorAnimation : public RiderAnimation {
  SHIFT_CLASS(MotorAnimation, platform::Behaviour)

 public:
  platform::Ref<platform::MotorcycleController> bikeScript;  // the controller on this object

  static constexpr float kStandKmh = 2;   // at or below: standing
  static constexpr float kLeanKmh = 20;   // at or below: riding upright whatever the steering

  // The clip for speed s (km/h), gear, ground contact and steering h (-1..1); never nullptr.
  const std::string* chooseClip(float s, int gear, bool grounded, float h) const override;

 protected:
  platform::MotorcycleController& ownController() override { return *bikeScript; }
  void takeController() override;
  bool writesCrashFlag() const override { return true; }
};

}  // namespace shift::game

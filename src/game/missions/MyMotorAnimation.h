#pragma once
// MyMotorAnimation: the rider of the motorcycle the on-screen bike controls ride (through
// BikeInputStage). The crash and the rest time are RiderAnimation's, but this bike has no crash
// flag to hold. In a forward gear it picks the clip as MotorAnimation does; in gear 0 it plays
// the reversing clip only while the bike moves and the reverse key (down arrow, or the
// gamepad's left trigger) is held, and otherwise lets the playing clip go on.
#include "game/missions/RiderAnimation.h"

namespace shift::platform {
class InputMotorcycleController;
}  // namespace shift::platform

namespace shift::game {

class MyMotorAnimation : public RiderAnimation {
  SHIFT_CLASS(MyMotorAnimation, platform::Behaviour)

 public:
  platform::Ref<platform::InputMotorcycleController> bikeScript;  // the controller on this object

  static constexpr float kStandKmh = 2;
  static constexpr float kLeanKmh = 20;

  // The clip for speed s (km/h), gear, ground contact and steering h (-1..1); nullptr in gear 0
  // unless the bike moves with the reverse key held.
  const std::string* chooseClip(float s, int gear, bool grounded, float h) const override;

 protected:
  platform::MotorcycleController& ownController() override;
  void takeController() override;
  bool writesCrashFlag() const override { return false; }
};

}  // namespace shift::game

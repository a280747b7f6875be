#pragma once
// CarScript: the health of the player's car. Every projectile hit costs one point and moves the
// on-screen bar down by one; the hit that finds the car at 1 point (or less) destroys it instead:
// the body (the renderer on child 0) turns opaque black and "PlayersCarDestroys" is saved as 1.
// The rest of the car chars and its smoke comes on (WreckLook), so a wreck reads as one.
// A destroyed car ignores further hits but still drives; the level goes on. The race pedal's
// press and release raise and restore the engine sound's pitch.
//
// Scene layout it counts on (child indices count from 0 in scene order):
//   the car                tag "PlayerCar", an AudioSource (the engine sound), this behaviour
//   the car's child 0      the body, with the MeshRenderer that turns black
//   sd                     a Slider with range 0..100 (the health bar)
//   smoke                  optional: the wreck's smoke, parked inactive on the car
// A missing reference or child stops the call at that step (the frame loop logs it).
#include <array>

#include "platform/scene/Object.h"

namespace shift::platform {
class Slider;
}  // namespace shift::platform

namespace shift::game {

class CarScript : public platform::Behaviour {
  SHIFT_CLASS(CarScript, platform::Behaviour)

 public:
  float PlayerHealth = 100;           // health points; 100 again before the first frame
  platform::Ref<platform::Slider> sd;  // the health bar
  bool IsDead = false;                 // destroyed: hits are ignored
  platform::Ref<platform::SceneObject> smoke;  // shown when the car is destroyed; optional
  // The last hit's attacker (empty when unknown or gone), where its shot came from, and when
  // (game time; negative before the first hit). Read by the HUD's marker toward the attacker.
  platform::Ref<platform::SceneObject> attacker;
  platform::Vec3 attackedFrom{0};
  float attackedAt = -1;

  static constexpr float kFullHealth = 100;
  static constexpr float kRacePitch = 1.2f;
  static constexpr float kIdlePitch = 1.0f;

  // Fills the bar and the health.
  void Start() override;
  // One hit: a point off health and bar, or the end of the car at 1 point.
  void ChangeHealth();
  // One attacker's latest hit on this car.
  struct Hit {
    platform::Ref<platform::SceneObject> shooter;  // empty when unknown or gone
    platform::Vec3 from{0};                        // where its shot came from
    float at = -1;                                 // game time; negative for an empty entry
  };
  static constexpr int kRememberedAttackers = 4;
  // The latest hit of each of the last few attackers (shots of no known shooter share one entry).
  const std::array<Hit, kRememberedAttackers>& recentHits() const { return recent_; }

  // A projectile of `shooter` (may be null) launched at `from` hit this car now.
  void AttackedBy(platform::SceneObject* shooter, const platform::Vec3& from);
  // Race pedal pressed: engine pitch 1.2.
  void OnRace();
  // Race pedal released: engine pitch 1.0.
  void OnStop();

 private:
  std::array<Hit, kRememberedAttackers> recent_{};
};

}  // namespace shift::game

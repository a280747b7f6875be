#pragma once
// SubmarineController: the player's submarine. Each frame it smooths the pitch and turn button
// inputs into turn rates (the smoothing is a per-frame weight, so it is not frame-rate free by
// design), blocks pitching further once the nose is past maxPitchAngle, and reads the throttle
// from the axis "Throttle"; each physics step it turns the body by the rates without letting it
// roll and pushes it forward. It also drives the wake bubbles and the propeller, and collects the
// two torpedo pickups ("MTorpedos", "GTorpedos": a stored 1, the pickup removed).
//
// The hull's flooding (LeakController) lowers currentMaxTurningStrengthX/Y through
// SetControlsResponsiveness's formula. Sound: pickupSound plays its clip once per pickup taken.
#include "platform/core/Math.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Rigidbody;
class AudioSource;
}  // namespace shift::platform

namespace shift::game {

class SubmarineController : public platform::Behaviour {
  SHIFT_CLASS(SubmarineController, platform::Behaviour)

 public:
  float maxTurningStrengthX = 0;         // pitch rate at full input, dry hull, degrees per second
  float maxTurningStrengthY = 0;         // yaw rate at full input, dry hull
  float damagedMaxTurningStrengthX = 0;  // pitch rate at full input, fully sluggish
  float damagedMaxTurningStrengthY = 0;  // yaw rate at full input, fully sluggish
  float currentMaxTurningStrengthX = 0;  // pitch rate at full input now
  float currentMaxTurningStrengthY = 0;  // yaw rate at full input now
  platform::Vec3 currentTurningStrengths{0};  // x pitch, y yaw, z roll (always 0), degrees per second
  float maxPitchAngle = 0;               // degrees from the horizontal beyond which pitching on is blocked
  float steeringControlsSpeed = 0;       // per-frame smoothing weight of the buttons, used clamped to 0..1
  float v = 0;                           // smoothed pitch input
  float h = 0;                           // smoothed yaw input
  float maxThrust = 0;                   // thrust at full throttle
  float thrust = 0;                      // thrust of the next physics steps
  platform::Ref<platform::Rigidbody> rBody;
  platform::Ref<platform::ParticleSystem> wakeEmitter;
  platform::EmissionModule wakeEmissionModule;
  float maxWakeParticleEmission = 0;     // wake particles per second at full throttle
  float maxWakeParticleSpeed = 0;        // wake particle start speed at full throttle
  platform::Ref<platform::SceneObject> propellerBone;  // spun about its local y axis
  float maxPropellerSpeed = 0;           // degrees per second at full throttle
  float inputVertical = 0;               // raw pitch input from the buttons
  float inputHorizontal = 0;             // raw turn input from the buttons
  platform::Ref<platform::AudioSource> pickupSound;  // may stay empty: no sound

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;

  // Pitch buttons: value is the button's signed direction (positive dives).
  void BeginInputVertical(int value);
  void EndInputVertical();
  // Turn buttons: value is the signed direction (positive turns right).
  void BeginInputHorizontal(int value);
  void EndInputHorizontal();
  // Current rates = dry - (dry - damaged) x fraction, not clamped.
  void SetControlsResponsiveness(float fraction);
  // Wake emission and speed and the propeller's spin from the throttle.
  void WakeEffect();
};

}  // namespace shift::game

#pragma once
// StretcherManager: the pickup crew of the patient-transport levels. The first parking stage
// shows it once the vehicle is parked; from then on it walks with the stretcher and the patient
// straight at `targetpoints` (the vehicle's loading door). When its trigger volume meets the
// vehicle's entry point (a collider tagged "Finish") the patient is aboard: `ambulncpp` is
// shown, the follow camera goes back to the chosen player's vehicle, both doors close, the
// driving controls come back and the crew itself is hidden. The vehicle stays frozen until the
// parking stage releases it.
//
// Its object carries a trigger volume (any collider with isTrigger set).
#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Animator;
class Canvas;
}  // namespace shift::platform

namespace shift::game {

class StretcherManager : public platform::Behaviour {
  SHIFT_CLASS(StretcherManager, platform::Behaviour)

 public:
  platform::Ref<platform::SceneObject> targetpoints;            // walked to: the loading door
  platform::Ref<platform::SceneObject> ambulncpp;               // shown on arrival
  platform::Ref<platform::Animator> anm;                        // the first door; "isclosed" on arrival
  platform::Ref<platform::Animator> anmm;                       // the second door; "isclose" on arrival
  bool isenter = false;                                         // arrived: the walk is over (read-only)
  platform::Ref<platform::Canvas> amblncnvs;                    // the driving controls, back on arrival
  platform::List<platform::Ref<platform::SceneObject>> ambulacnee;  // per player number: the vehicle

  // Walks toward the loading door until arrived.
  void Update() override;
  // The vehicle's entry point reached: the patient is loaded.
  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace shift::game

#pragma once
// StretcherManager1: a delivery crew of the patient-transport levels. The second parking stage
// shows it after the vehicle has parked at the hospital; it walks with the stretcher straight at
// `targetpoints` (the hospital entrance) and is hidden when its trigger volume meets the entrance
// (a collider tagged "Finnish"). The level completes on the parking stage's own timer, whether or
// not the walk has finished.
//
// Several delivery crews may walk at once: the first to arrive raises the process-wide
// `isenterr`, which stops every crew walking at that moment. A crew clears it when it starts
// walking, so the crews of a later delivery in the same process walk again.
//
// Its object carries a trigger volume (any collider with isTrigger set). Its process-wide state
// starts at zero when the process starts, and no scene load resets it.
#include "platform/scene/Object.h"

namespace shift::game {

class StretcherManager1 : public platform::Behaviour {
  SHIFT_CLASS(StretcherManager1, platform::Behaviour)

 public:
  // A delivery crew has reached the hospital's entry point: no delivery crew walks.
  static inline bool isenterr = false;

  platform::Ref<platform::SceneObject> targetpoints;  // walked to: the hospital entrance

  // A new delivery: the crews walk again.
  void Start() override;
  // Walks toward the entrance while no crew has arrived.
  void Update() override;
  // The entrance reached: stops every crew and hides this one.
  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace shift::game

#pragma once
// CarArtificalintell: a traffic car that the kit's WaypointMover drives along its path. It
// halts while anything tagged "Plyr" (the player), "Patient" or "Traffic" (another traffic
// car) is inside its trigger volume, and drives on 2 s after such a collider has left; one
// still inside halts it again at the next physics step.
//
// Its object carries a trigger collider (the zone in front of the car) and a WaypointMover.
#include <string_view>

#include "platform/scene/Object.h"

namespace shift::game {

class CarArtificalintell : public platform::Behaviour {
  SHIFT_CLASS(CarArtificalintell, platform::Behaviour)

 public:
  static constexpr float kRestartDelay = 2;  // seconds from a blocker leaving to driving on

  // True for the tags that stop a traffic car.
  static bool blocks(std::string_view tag);

  // A blocker inside the trigger volume stops the path mover, in every physics step it is there.
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;
  // A blocker leaving schedules Delaay.
  void OnTriggerExit(platform::Collider& other) override;

  // Delayed, 2 s after a blocker left: the path mover drives on.
  void Delaay();

 private:
  void haltFor(const platform::Collider& other);
};

}  // namespace shift::game

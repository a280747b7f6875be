#pragma once
// WaypointMover: drives its object (a traffic car) along a list of waypoints in a loop
// at a steady speed, turning smoothly toward the next one. Stop halts it where it is;
// StartMoving continues toward the waypoint it was heading for. Moves the transform
// directly in Update (a kinematic rigid body on the object follows).
#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::platform {

class WaypointMover : public Component {
  SHIFT_CLASS(WaypointMover, Component)

 public:
  List<Ref<SceneObject>> waypoints;  // in driving order; empty entries are skipped
  float speed = 8;                   // units per second along the path
  float turnSpeed = 120;             // degrees per second the heading turns toward the path
  float reachDistance = 0.5f;        // a waypoint closer than this counts as reached
  bool loop = true;                  // after the last waypoint comes the first; else it stops there
  bool moving = true;                // false while stopped
  int currentWaypoint = 0;           // index of the waypoint being driven to

  // Halts where it is; the current waypoint is kept.
  void Stop() { moving = false; }
  // Drives on toward the current waypoint.
  void StartMoving() { moving = true; }
  // True while moving.
  bool isMoving() const { return moving; }
  // Number of waypoints reached since the start.
  int reached() const { return reached_; }

  void Update() override;

 private:
  // The index of the next usable waypoint from i on (wrapping when looping), or -1.
  int usableFrom(int i) const;
  int reached_ = 0;
};

}  // namespace shift::platform

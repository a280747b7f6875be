/*
 * Moves an object along waypoints by spending a per-frame distance budget. Update asks usableFrom
 * for the next filled entry, steps toward it and advances currentWaypoint on arrival, clearing
 * moving when the path runs out.
 */
#include "platform/kit/WaypointMover.h"

#include <glm/geometric.hpp>

#include "platform/reflect/Reflect.h"
#include "platform/scene/Time.h"

namespace shift::platform {

SHIFT_REGISTER(WaypointMover) {
  r.field<&WaypointMover::waypoints>("waypoints");
  r.field<&WaypointMover::speed>("speed");
  r.field<&WaypointMover::turnSpeed>("turnSpeed");
  r.field<&WaypointMover::reachDistance>("reachDistance");
  r.field<&WaypointMover::loop>("loop");
  r.field<&WaypointMover::moving>("moving");
  r.field<&WaypointMover::currentWaypoint>("currentWaypoint");
  r.method<&WaypointMover::Stop>("Stop");
  r.method<&WaypointMover::StartMoving>("StartMoving");
}

int WaypointMover::usableFrom(int i) const {
  const int n = static_cast<int>(waypoints.size());
  for (int k = 0; k < n; ++k) {
    int j = i + k;
    if (j >= n) {
      // With three entries, an empty last one and i = 2, looping wraps to index 0; without looping
      // the path ends here.
      if (!loop) return -1;
      j -= n;
    }
    if (j >= 0 && waypoints[static_cast<size_t>(j)]) return j;
  }
  return -1;
}

void WaypointMover::Update() {
  if (!moving || waypoints.empty()) return;
  float budget = speed * Time::deltaTime();
  Transform& t = transform();
  // A fast mover may pass several close waypoints in one frame; each one reached hands the
  // rest of the frame's distance on to the next.
  for (int guard = 0; guard < 8 && budget > 0; ++guard) {
    const int i = usableFrom(currentWaypoint < 0 ? 0 : currentWaypoint);
    if (i < 0) {
      moving = false;
      return;
    }
    currentWaypoint = i;
    const Vec3 goal = waypoints[static_cast<size_t>(i)]->transform().position();
    const Vec3 pos = t.position();
    const Vec3 to = goal - pos;
    const float dist = glm::length(to);
    bool arrived = dist <= 1e-4f;
    if (!arrived) {
      const Vec3 dir = to / dist;
      const Vec3 flat(dir.x, 0, dir.z);
      // Only the horizontal direction steers, so the object stays level on slopes; a nearly
      // vertical direction gives no heading and is skipped.
      if (glm::length(flat) > 1e-4f)
        t.setRotation(math::rotateTowards(t.rotation(), math::lookRotation(flat), turnSpeed * Time::deltaTime()));
      const float step = std::min(budget, dist);
      arrived = step >= dist;
      t.setPosition(arrived ? goal : pos + dir * step);
      // With a budget of 0.8 and a waypoint 0.3 away, 0.5 is left for the next one.
      budget -= step;
    }
    // Coming within reachDistance is enough: 1.2 away with a budget of 0.8 leaves 0.4, under the
    // default 0.5, so the waypoint counts without being touched.
    if (!arrived && glm::length(goal - t.position()) > reachDistance) return;
    ++reached_;
    const int n = static_cast<int>(waypoints.size());
    if (i + 1 >= n && !loop) {
      // currentWaypoint stays on the last entry when a path without looping ends.
      moving = false;
      return;
    }
    currentWaypoint = (i + 1) % n;
  }
}

}  // namespace shift::platform

/*
 * Pairs two tag tests with a short-circuiting and, so the other collider is checked only after the
 * sensor's own tag fits.
 */
#include "game/missions/ParkingSensor.h"

#include "platform/physics/Collider.h"

namespace shift::game::parking_sensor {

bool matches(const platform::SceneObject& sensor, std::string_view ownTag, const platform::Collider& other,
             std::string_view markerTag) {
  return sensor.compareTag(ownTag) && other.compareTag(markerTag);
}

}  // namespace shift::game::parking_sensor

#pragma once
// What the four parking sensors (parkingtrigger, parkingtriggeer, parkingtrigger1,
// parkingtriggeer1) share: the one contact each of them reacts to. A sensor is a trigger volume
// on the player's vehicle, on an object of its own tag ("PlayerCar" at the front, "CTB" at the
// back); the bay's markers on the ground carry "TP" (front) and "TP1" (back).
#include <string_view>

#include "platform/scene/Object.h"

namespace shift::platform {
class Collider;
}

namespace shift::game::parking_sensor {

// True when the sensor's own object carries `ownTag` and the other collider's object carries
// `markerTag`.
bool matches(const platform::SceneObject& sensor, std::string_view ownTag, const platform::Collider& other,
             std::string_view markerTag);

}  // namespace shift::game::parking_sensor

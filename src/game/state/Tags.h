#pragma once
// The tags scene objects carry and the code compares or looks up. Exactly these strings.
#include <string_view>

namespace shift::game::tags {

inline constexpr std::string_view PlayerCar = "PlayerCar";      // the player's car; also its front parking sensor
inline constexpr std::string_view Player = "Player";            // the player's robot
inline constexpr std::string_view CTB = "CTB";                  // the back parking sensor on the player's car
inline constexpr std::string_view TP = "TP";                    // the front parking marker
inline constexpr std::string_view TP1 = "TP1";                  // the back parking marker
inline constexpr std::string_view Finish = "Finish";            // the ambulance's entry point at the pickup
inline constexpr std::string_view Finnish = "Finnish";          // the hospital's entry point
inline constexpr std::string_view City = "City";                // buildings and other scenery
inline constexpr std::string_view Enemy = "Enemy";              // enemy robots
inline constexpr std::string_view EnemyCars = "EnemyCars";      // enemy cars
inline constexpr std::string_view Plyr = "Plyr";                // the player, in front of a traffic car
inline constexpr std::string_view Patient = "Patient";          // patients, in front of a traffic car
inline constexpr std::string_view Traffic = "Traffic";          // other traffic, in front of a traffic car
inline constexpr std::string_view ButtonClick = "ButtonClick";  // the object whose audio source is the click sound
inline constexpr std::string_view MTorpedos = "MTorpedos";      // submarine: multiple-torpedo pickup
inline constexpr std::string_view GTorpedos = "GTorpedos";      // submarine: guided-torpedo pickup

}  // namespace shift::game::tags

#pragma once
// The game's actions in the action table (platform/input/Actions.h), by id, and the order the
// controls page lists them in. The engine defines the actions it reads itself (walking, jump,
// fire, the submarine's throttle, the free-ride bike); the game defines the rest here with the
// defaults of the README's controls table, and every key check of the game goes through them.
#include <span>
#include <string_view>

namespace shift::game::actions {

// On foot (the robot).
inline constexpr std::string_view WalkForward = "walk-forward";  // engine: "Vertical"
inline constexpr std::string_view WalkBack = "walk-back";
inline constexpr std::string_view WalkLeft = "walk-left";  // engine: "Horizontal"
inline constexpr std::string_view WalkRight = "walk-right";
inline constexpr std::string_view Punch = "punch";
inline constexpr std::string_view Jump = "jump";  // engine: "Jump"
// Driving the cars and the level bikes.
inline constexpr std::string_view SteerLeft = "steer-left";
inline constexpr std::string_view SteerRight = "steer-right";
inline constexpr std::string_view Race = "race";
inline constexpr std::string_view Reverse = "reverse";
inline constexpr std::string_view Brake = "brake";
inline constexpr std::string_view Gear = "gear";
inline constexpr std::string_view Fire = "fire";  // engine: "Fire1"
inline constexpr std::string_view Siren = "siren";  // no key by default: the SIREN button on screen
// Both forms.
inline constexpr std::string_view Transform = "transform";
inline constexpr std::string_view GetOnOff = "get-on-off";
inline constexpr std::string_view Pause = "pause";
// The free-ride bike (the riding keys are the engine's, platform/physics/MotorcycleKeys).
inline constexpr std::string_view BikeRide = "bike-ride";
inline constexpr std::string_view BikeBack = "bike-back";
inline constexpr std::string_view BikeLeanLeft = "bike-lean-left";
inline constexpr std::string_view BikeLeanRight = "bike-lean-right";
inline constexpr std::string_view BikeHandbrake = "bike-handbrake";
inline constexpr std::string_view BikeLift = "bike-lift";
inline constexpr std::string_view Camera = "camera";
inline constexpr std::string_view Restart = "restart";
// The submarine.
inline constexpr std::string_view SubClimb = "sub-climb";
inline constexpr std::string_view SubDive = "sub-dive";
inline constexpr std::string_view SubTurnLeft = "sub-turn-left";
inline constexpr std::string_view SubTurnRight = "sub-turn-right";
inline constexpr std::string_view ThrottleAhead = "throttle-ahead";  // engine: "Throttle"
inline constexpr std::string_view ThrottleAstern = "throttle-astern";
inline constexpr std::string_view SubFire = "sub-fire";
inline constexpr std::string_view SubWeapon = "sub-weapon";
inline constexpr std::string_view SubRepair = "sub-repair";
inline constexpr std::string_view SubMultiple = "sub-multiple";
inline constexpr std::string_view SubGuided = "sub-guided";
inline constexpr std::string_view SubArmour = "sub-armour";
inline constexpr std::string_view SubAim = "sub-aim";
inline constexpr std::string_view SubPause = "sub-pause";
inline constexpr std::string_view SubUpgrades = "sub-upgrades";

// A heading of the controls page and the actions under it.
struct Section {
  std::string_view title;
  std::span<const std::string_view> ids;
};

// Every action the player can rebind, by section, in the controls page's order.
std::span<const Section> sections();

}  // namespace shift::game::actions

#pragma once
// Method names the code calls by name (delayed calls and messages) and the object names it
// looks up. A typo here is a method that silently never runs, so every caller uses these.
#include <string_view>

namespace shift::game::names {

// Delayed calls.
inline constexpr std::string_view LevelComplete = "LevelComplete";        // GameControllerMain.Wait2, 2 s
inline constexpr std::string_view LevelLose = "LevelLose";                // GameControllerMain.Wait, 2 s
inline constexpr std::string_view Delay = "Delay";                        // MainMenuManager.HowTo, 4 s
inline constexpr std::string_view DisbaleTransform = "DisbaleTransform";  // ShootScript, 1 s
inline constexpr std::string_view StopJump = "StopJump";                  // PlayerController, 0.1 s
inline constexpr std::string_view StopPunch = "StopPunch";                // PlayerController, 0.1 s
inline constexpr std::string_view FalseCollsion = "FalseCollsion";        // PlayerController, 1 s
inline constexpr std::string_view DisableGetHit = "DisableGetHit";        // PlayerController, EnemyAI, 0.1 s
inline constexpr std::string_view DisableSpark = "DisableSpark";          // PlayerController, after a landed blow
inline constexpr std::string_view Fire = "Fire";                          // carAi, 0.5 s
inline constexpr std::string_view Delaay = "Delaay";                      // CarArtificalintell, 2 s
inline constexpr std::string_view delay = "delay";                        // Parking 12 s, Parking1 10 s
inline constexpr std::string_view delay2 = "delay2";                      // Parking1, 0.7 s

// Messages.
inline constexpr std::string_view OnTorpedoHit = "OnTorpedoHit";
inline constexpr std::string_view TriggerHitParticle = "TriggerHitParticle";
inline constexpr std::string_view PlayHitSound = "PlayHitSound";
inline constexpr std::string_view GamepadVibration = "GamepadVibration";

// Object names.
inline constexpr std::string_view ObjectiveMarker = "Item[Button](Clone)";  // the minimap's current-objective marker
inline constexpr std::string_view EventSystem = "EventSystem";              // the UI event object

}  // namespace shift::game::names

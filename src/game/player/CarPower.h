#pragma once
// CarPower: the power bar of the player's vehicle in the levels that have one. Every crash into
// the city (an object tagged "City") while power is left costs 10 points of the bar. A vehicle
// pressed against a building bounces off and touches it again several times a second; a touch of
// the same object within kCrashGrace seconds of game time after its last costly touch is the same
// crash and costs nothing, so a scrape is one crash, not one per bounce. The first
// frame that finds the bar empty loses the level through the in-level controller, once per level:
// after a watched video refills the bar, emptying it again does not lose the level a second time.
//
// Scene layout it counts on: the vehicle's root carries this behaviour and the rigid body whose
// contacts it hears; sd is a Slider with range 0..100 (its value is the power); gm is the level's
// GameControllerMain. A missing reference stops the call at that step (the frame loop logs it).
#include <unordered_map>

#include "platform/scene/Object.h"

namespace shift::platform {
class Slider;
}  // namespace shift::platform

namespace shift::game {

class GameControllerMain;

class CarPower : public platform::Behaviour {
  SHIFT_CLASS(CarPower, platform::Behaviour)

 public:
  platform::Ref<platform::Slider> sd;       // the power bar; its value is the power
  bool isgameover = false;                  // the level was already lost for lack of power
  platform::Ref<GameControllerMain> gm;     // the in-level controller

  // The vehicle's power has run out at least once since the process started.
  static inline bool ispower = false;

  static constexpr float kFullPower = 100;
  static constexpr float kCrashCost = 10;
  static constexpr double kCrashGrace = 1.0;  // seconds a touch of the same object stays one crash
  static constexpr const char* kOutOfPowerReason = "Out of power";  // what the loss dialog says

  // Fills the bar.
  void Start() override;
  // An empty bar loses the level, once.
  void Update() override;
  // A crash into the city costs power while there is some.
  void OnCollisionEnter(const platform::Collision& collision) override;

 private:
  // Game time of the last touch that cost power, per object touched within the last grace.
  std::unordered_map<const platform::SceneObject*, double> costlyTouchAt_;
};

}  // namespace shift::game

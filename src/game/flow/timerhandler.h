#pragma once
// timerhandler: the level's countdown. Before the first frame the time is set to 6 minutes; every
// frame it loses the scaled frame time (so it stands still while time is stopped), is shown as
// minutes and seconds ("05:59"), and when it has just reached 0 the level is lost through the
// controller. A timer placed under a level's mission object counts only in that level.
//
// Its process-wide state starts at zero when the process starts, and no scene load resets it.
#include <string>

#include "platform/scene/Object.h"

namespace shift::platform {
class Text;
}  // namespace shift::platform

namespace shift::game {

class GameControllerMain;

class timerhandler : public platform::Behaviour {
  SHIFT_CLASS(timerhandler, platform::Behaviour)

 public:
  // The level timer has run out at least once since the process started. Never cleared.
  static inline bool timerval = false;

  static constexpr float kStartTime = 360;
  static constexpr const char* kTimeUpReason = "Time is up";  // what the loss dialog says

  platform::Ref<platform::Text> timer;  // shows the remaining time
  // Remaining time in seconds of scaled game time; the controller raises it to 180 on a continue.
  float time = 0;
  std::string timeFormat;                    // the text last shown
  platform::Ref<GameControllerMain> gcmm;    // the in-level controller

  // time = 360, whatever the scene data gave.
  void Start() override;
  // Countdown, display, and the loss the moment the time runs out.
  void Update() override;

  // Loads scene index 0, the main menu.
  void MainMenu();
  // Loads the currently loaded scene's build index again.
  void RestartBtn();
  // Only logs "Rewarded video btn click".
  void rewadredvideo();

  // "mm:ss" of seconds: whole minutes and the remainder's whole seconds, both truncated toward
  // zero, at least two digits each (a negative part keeps its sign in front: "-01").
  static std::string clockText(float seconds);
};

}  // namespace shift::game

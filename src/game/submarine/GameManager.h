#pragma once
// GameManager: the submarine game's score, pause and upgrades menu. Before the first frame it
// starts the game's points at 0 ("GamePoints" and "enemydie" stored as 0, "Points : 0" shown),
// labels the pause button "Pause" and hides the upgrades menu. Every frame it scores the targets
// destroyed since the last frame (the count under "enemydie", which a destroyed target raises),
// stores the score as "GamePoints" and clears the count.
//
// Pause (SwitchGameState) stops and restarts game time and relabels the button "Resume" /
// "Pause"; the upgrades menu stops time while it is open without touching the pause state.
#include "platform/scene/Object.h"

namespace shift::platform {
class Text;
}

namespace shift::game {

class GameManager : public platform::Behaviour {
  SHIFT_CLASS(GameManager, platform::Behaviour)

 public:
  bool isGamePaused = false;
  platform::Ref<platform::Text> PauseText;           // the pause button's label
  platform::Ref<platform::SceneObject> upgradesMenu;  // hidden at the start
  int score = 0;                                     // this game's points
  platform::Ref<platform::Text> Points;              // "Points : " and the score

  void Start() override;
  void Update() override;

  // Pauses or resumes.
  void SwitchGameState();
  // Adds numPoints to the saved total "Points".
  void AddPoints(int numPoints);
  // Stops time and shows the upgrades menu.
  void OpenUpgradesMenu();
  // Hides the upgrades menu and lets time run.
  void CloseUpgradesMenu();
};

}  // namespace shift::game

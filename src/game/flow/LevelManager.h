#pragma once
// LevelManager: makes the one gameplay scene serve ten levels. Its scene object's direct children
// are the ten mission objects in level order (child i belongs to level i + 1), all inactive in
// the scene data; before the first frame it activates the chosen level's one.
//
// A level number without a child stops the set-up at that step (the frame loop logs it): no
// mission is activated and the scene runs on.
#include "platform/scene/Object.h"

namespace shift::game {

class LevelManager : public platform::Behaviour {
  SHIFT_CLASS(LevelManager, platform::Behaviour)

 public:
  // Logs "levelselection num" with the level number, then activates child levelnumber - 1.
  void Start() override;
};

}  // namespace shift::game

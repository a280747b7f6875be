#pragma once
// LevelSelectionManager: the level selection screen. Before the first frame it starts time and
// audio and hides the lock overlays of the unlocked levels (1 to the saved "Locks" + 1); a level
// button stores its level in the process-wide levelnumber and opens that level's objective
// screen.
//
// "Locks" is read clamped to 0..9, so a damaged store neither hides nothing nor runs past the
// ten overlays. The process-wide state starts at zero when the process starts, and no scene
// load resets it.
#include <string>

#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::game {

class LevelSelectionManager : public platform::Behaviour {
  SHIFT_CLASS(LevelSelectionManager, platform::Behaviour)

 public:
  // The current level, 1 to 10 (0 until a level is chosen).
  static inline int levelnumber = 0;

  // The lock overlay of every level button, indexed by level - 1 (10 entries).
  platform::List<platform::Ref<platform::SceneObject>> LevelLocked;
  platform::Ref<platform::SceneObject> ButtonClickSound;  // found by the tag "ButtonClick"

  // The click object, time and audio on, then locklevels.
  void Start() override;
  // Logs "lock is" with the stored "Locks".
  void Update() override;
  // Deactivates LevelLocked[0] up to and including LevelLocked["Locks"].
  void locklevels();
  // Interstitial, click, levelnumber = Level, loads the objective screen (index 3). A Level
  // outside 1..10 is refused at the store step (logged), so no out-of-range level is kept.
  void LoadLevel(int Level);
  // Rewarded video (result ignored), click, loads "PlayerSelection".
  void Back();
  // Result of the video Back shows: nothing comes of it.
  void CompleteMethod(bool completed, std::string advertiser);

 private:
  void playClick();
};

}  // namespace shift::game

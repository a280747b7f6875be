#pragma once
// ObjectiveManager: the mission objective screen. Before the first frame it shows the chosen
// level's objective, taken from the list of ten texts the scene data gives; its buttons lead on
// to the loading screen (after offering a rewarded video, which pays nothing) or back to the
// level selection (after an interstitial).
//
// A level number outside the list stops the set-up at that step (the frame loop logs it) and
// leaves the label as the scene data gave it.
#include <string>

#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class AudioSource;
class Text;
}  // namespace shift::platform

namespace shift::game {

class ObjectiveManager : public platform::Behaviour {
  SHIFT_CLASS(ObjectiveManager, platform::Behaviour)

 public:
  platform::Ref<platform::AudioSource> ads;  // plays the button sound
  std::string btnsnd;                        // the button sound's clip name
  // Objective text of every level, indexed by level number - 1 (10 entries).
  platform::List<std::string> objectives;
  platform::Ref<platform::Text> objectivetxt;  // where the objective is shown

  // Shows objectives[levelnumber - 1] in objectivetxt.
  void Start() override;
  // Rewarded video (result ignored), button sound, loads the loading screen at once.
  // Esc goes back to the level selection, as the back button does.
  void Update() override;
  void okbutton();
  // Interstitial, button sound, loads the level selection.
  void Backbtn();
  // Result of the video okbutton asks for: the player gets nothing for it.
  void CompleteMethod(bool completed, std::string advertiser);
};

}  // namespace shift::game

#pragma once
// MainMenuManager: the main menu. Before the first frame it starts the advertising service and its
// banner (top, full width) and starts time and audio; its buttons play, show the how-to panel
// (which hides itself again after 4 s), open the maker's and the game's store pages, and ask
// before quitting.
//
// The click of every button is the audio source of the object tagged "ButtonClick"; a scene
// without one stops each clicking button at the click (the frame loop logs it).
#include <string>

#include "platform/scene/Object.h"

namespace shift::game {

class MainMenuManager : public platform::Behaviour {
  SHIFT_CLASS(MainMenuManager, platform::Behaviour)

 public:
  static constexpr float kHowToSeconds = 4;

  std::string MoreAppsURL;  // the maker's page in the app store
  std::string RateUsURL;    // the game's page in the app store
  platform::Ref<platform::SceneObject> HowToGUI;          // the how-to-play panel
  platform::Ref<platform::SceneObject> ButtonClickSound;  // found by the tag "ButtonClick"
  platform::Ref<platform::SceneObject> exitdialog;        // the exit confirmation dialog

  // Advertising start, banner, the click object, time and audio on.
  void Start() override;
  // Click; loads the player selection (index 1).
  // Esc: closes the how-to or the exit dialog, else opens the exit dialog.
  void Update() override;
  void PlayGame();
  // Shows HowToGUI and calls Delay 4 s of game time later.
  void HowTo();
  // Hides HowToGUI (the end of HowTo's delay).
  void Delay();
  // Hides HowToGUI at once; a pending Delay still runs.
  void HowToBack();
  // Click; opens MoreAppsURL (only http and https addresses are opened).
  void MoreApps();
  // Click; opens RateUsURL (only http and https addresses are opened).
  void RateUs();
  // Rewarded video (result ignored), and at once the exit dialog.
  void gameexit();
  // Quits the application.
  void exityes();
  // Hides the exit dialog.
  void exitno();
  // Result of the video gameexit shows: nothing comes of it.
  void CompleteMethod(bool completed, std::string advertiser);

 private:
  void playClick();
};

}  // namespace shift::game

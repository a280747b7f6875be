#pragma once
// GameControllerMain: runs the gameplay scene around the missions. Before the first frame it
// keeps only the chosen character, puts it on the level's start point and points the follow
// camera and the minimap at it; every frame it shows the steering control of the saved controls
// mode. It serves the in-level buttons (settings, siren, pause, menu, restart, next level, the
// loss dialog) and owns both endings of a level: LevelComplete (win: +200 cash, the next level
// unlocked, and unlockedNote shown only if it was) and LevelLose (loss: a rewarded video continues the level).
//
// The pause panel and the steering panel stop game time and hold the sound while they are open
// (a panel that let the clock run on would lose players their level); closing them sets both
// going again, but only when it was the panel that stopped them, so a panel opened over a won or
// lost level leaves that level stopped. Esc opens the pause panel during play and closes whatever
// panel is open. A loss names its reason (LevelLoseBecause, LoseBecause, LoseAtHazard) on every
// label in lossReasonTexts; a continue after a loss in a hazard puts the player back on the
// level's start point, out of the hazard.
//
// A level begins on foot: set-up clears the car and motorcycle triggers' "driving" flags, which
// would otherwise carry the vehicle of the last level (won at the wheel) into this one.
//
// Every operation stops at the step that meets a missing reference or an index outside a list
// (the frame loop logs it); the steps before it stay done.
#include <string>

#include "game/flow/timerhandler.h"
#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class AudioSource;
class Minimap;
class Slider;
class Text;
}  // namespace shift::platform

namespace shift::game {

class GameControllerMain : public platform::Behaviour {
  SHIFT_CLASS(GameControllerMain, platform::Behaviour)

 public:
  // Panels.
  platform::Ref<platform::SceneObject> LevelCompleteGUI;  // its button leads on with Next
  platform::Ref<platform::SceneObject> LevelLoseGUI;      // shown once the player declines the video
  platform::Ref<platform::SceneObject> PauseGUI;
  platform::Ref<platform::SceneObject> ExitGUI;  // leave-to-menu confirmation: Yes / No
  // Result music: the level's music source gets the win or loss clip (clip names).
  platform::Ref<platform::AudioSource> BGMusic;
  std::string levelFailCLip;
  std::string LevelCompleteClip;
  // The siren button; its first child is the overlay shown while the siren is off.
  platform::Ref<platform::SceneObject> sirenbtnn;
  platform::Ref<platform::SceneObject> settingpanel;  // the controls settings panel
  platform::Ref<platform::Minimap> mmicontar;
  platform::Ref<platform::AudioSource> ads;  // the siren sound, muted while the siren is off
  platform::Ref<timerhandler> tmh;           // the level timer
  // The loss dialog: watch a video to go on (watchaddsbtn) or decline (notwatchvideo).
  platform::Ref<platform::SceneObject> watchvideodialog;
  // [0] the on-screen steering wheel, [1] the left/right steering buttons.
  platform::List<platform::Ref<platform::SceneObject>> controllss;
  // One start point per level, indexed by level number - 1 (10 entries).
  platform::List<platform::Ref<platform::SceneObject>> positions;
  // Every playable character's root, indexed by "SelectedPlayer" (4 entries). Each root's first
  // child is the character's car; the car's second child is its siren light (the first is the
  // body, which CarScript blackens when the car is wrecked).
  platform::List<platform::Ref<platform::SceneObject>> Playerss;
  bool ishornpress = false;             // the siren is on
  platform::Ref<platform::Slider> sdd;  // the vehicle's power slider
  // Where the reason of a loss is written (the loss dialog and the lost panel); may be empty.
  platform::List<platform::Ref<platform::Text>> lossReasonTexts;
  // One mark per steering mode (0 wheel, 1 buttons, 2 tilt), shown on the chosen one; may be empty.
  platform::List<platform::Ref<platform::SceneObject>> controlMarks;
  // The win panel's line saying the next level is open: shown only when this win opened one (not
  // after the last level, nor on a replay of a level won before); may be unset.
  platform::Ref<platform::SceneObject> unlockedNote;
  std::string lossReason;  // why the level was last lost; empty once play goes on (read-only)

  static constexpr const char* kDefaultLossReason = "The level is lost";

  // Level set-up: clears the vehicle flags, keeps the chosen character, places it, retargets
  // camera and minimap, starts time.
  void Start() override;
  // Shows the steering control of the stored "Control" mode and its mark; Esc (see above).
  void Update() override;

  // Opens the steering panel; game time and sound stand still while it is open.
  void onsettingbtn();
  // Stores "Control" = i for i in 0..2 (anything else stores nothing), then closes the panel.
  void controlls(int i);
  // The steering panel's close button: closes it, storing nothing.
  void CloseSettings();
  void hornbtn();
  // "LevelComplete" / "LevelLose" after 2 s of game time; every call schedules one more.
  void Wait2();
  void Wait();
  void LevelComplete();
  void LevelLose();
  // LevelLose, saying why.
  void LevelLoseBecause(std::string reason);
  // Wait, saying why.
  void LoseBecause(std::string reason);
  // Wait, saying why; a continue then puts the player back on the level's start point.
  void LoseAtHazard(std::string reason);
  // Shows the pause panel and stops game time and sound.
  void onpaused();
  // Hides the pause panel; sets time and sound going again if the pause had stopped them.
  void Resume();
  void Menu();
  void Yes();
  void No();
  void watchaddsbtn();
  void CompleteMethod1(bool completed, std::string advertiser);
  void rewardedforvideoo();
  void notwatchvideo();
  // Result of the videos shown by Menu and Next: the player gets nothing for them.
  void CompleteMethod(bool completed, std::string advertiser);
  void Restart();
  void Next();

 private:
  void stopPlay(bool& stoppedByMe);
  void goOnPlaying(bool& stoppedByMe);
  void escape();
  void backToStart();
  bool pauseStopped_ = false;     // the pause panel stopped a running game
  bool settingsStopped_ = false;  // the steering panel did
  bool lostInHazard_ = false;     // the pending or shown loss happened inside a hazard
};

}  // namespace shift::game

#pragma once
// CarTrigger: a parked car the on-foot player can get into and out of. While a collider
// tagged "Player" stays in the car's trigger volume the enter button is shown (again on
// every physics step); any collider leaving the volume hides it. Pressing the button swaps
// the chosen player's on-foot character for its driving form, the control layers and the
// cameras, retargets the minimap, and starts the level's next stage (child 0 of the level's
// mission root); pressing it while driving swaps back, puts the character at
// `playerposition`, starts the following stage (child 1) and leaves the car a fixed prop
// that no longer collides.
//
// The car's object carries a rigid body, a solid box collider and a trigger volume (any
// collider with isTrigger set; the first box collider that is not a trigger is the one
// switched off on leaving).
//
// Its process-wide flag starts false when the process starts; the gameplay controller's level
// set-up clears it, since every level begins on foot.
#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Canvas;
class Minimap;
class MinimapMarker;
}  // namespace shift::platform

namespace shift::game {

class CarTrigger : public platform::Behaviour {
  SHIFT_CLASS(CarTrigger, platform::Behaviour)

 public:
  // The player is driving the entered car. The button handler toggles it and a level's
  // set-up clears it; it decides the direction of the next press, whatever car that press is in.
  static inline bool iscardrive = false;

  // The level in which the minimap follows `bluecar` instead of this car, and `bluecar` is the
  // car that is freed on entering and frozen on leaving.
  static constexpr int kBlueCarLevel = 6;
  // The level in which the minimap follows this car's child kFollowedChild and the car is freed.
  static constexpr int kOwnCarLevel = 2;
  static constexpr int kFollowedChild = 10;

  platform::List<platform::Ref<platform::SceneObject>> carplayer;   // per player number: the driving form
  platform::List<platform::Ref<platform::SceneObject>> mainplayer;  // per player number: the on-foot character
  platform::Ref<platform::SceneObject> carcanvas;                   // the car's on-screen controls
  platform::Ref<platform::Canvas> ruvocanvas;                       // the on-foot controls, switched as a whole
  platform::Ref<platform::SceneObject> ruvocamera;                  // the on-foot camera rig
  platform::Ref<platform::SceneObject> carcamera;                   // the car camera rig
  platform::Ref<platform::SceneObject> carbutton;                   // the enter/leave button
  platform::Ref<platform::SceneObject> playerposition;              // where the character is put on leaving
  platform::Ref<platform::Minimap> blmini;                          // the level's minimap
  platform::List<platform::Ref<platform::SceneObject>> levelsss;    // per level number - 1: the mission root
  platform::Ref<platform::SceneObject> NextObjective;               // the next-objective panel, shown on leaving
  platform::Ref<platform::MinimapMarker> mmicon;                    // this car's minimap marker
  platform::Ref<platform::SceneObject> bluecar;                     // level 6 only: the car really driven

  // Holds the car in place and hides the button.
  void Start() override;
  // The get-on-off action (E, the left shoulder) presses the button while it is on screen, so the
  // car is entered without a mouse, as the motorcycle's RIDE is.
  void Update() override;
  // Shows the button while the player stands in the volume.
  void OnTriggerStay(platform::Collider& other) override;
  // Hides the button whenever anything leaves the volume.
  void OnTriggerExit(platform::Collider& other) override;

  // The button: enters the car when iscardrive is false, else leaves it.
  void oncarbuttonclick();
  // The next-objective panel's OK button: hides the panel.
  void okbtnn();

 private:
  void enter();
  void leave();
};

}  // namespace shift::game

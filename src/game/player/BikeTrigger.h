#pragma once
// BikeTrigger: a parked motorcycle the on-foot player can get onto and off again; the twin of
// CarTrigger. While a collider tagged "Player" stays in the volume the ride button is shown
// (again on every physics step); any collider leaving hides it. Pressing it swaps the chosen
// player's on-foot character for its riding form, the control layers and cameras, makes the
// minimap follow the motorcycle, starts the level's next stage (child 0 of its mission root)
// and frees the motorcycle; pressing it while riding swaps back, puts the character at
// `Playerposition`, starts the following stage (child 1) and leaves the motorcycle a fixed,
// non-colliding prop. Unlike the car there is no next-objective panel and no level rule.
//
// The keyboard and gamepad press the same buttons: E (or the gamepad's left shoulder) presses
// the ride button while it is on screen, and the get-off button while this motorcycle's controls
// are; both call onBikeridebuttonclick.
//
// The motorcycle's object carries a rigid body, a solid box collider and a trigger volume.
//
// Its process-wide flag starts false when the process starts; the gameplay controller's level
// set-up clears it, since every level begins on foot.
#include "platform/core/List.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Canvas;
class Minimap;
class MinimapMarker;
}  // namespace shift::platform

namespace shift::game {

class BikeTrigger : public platform::Behaviour {
  SHIFT_CLASS(BikeTrigger, platform::Behaviour)

 public:
  // The player is riding the bike. The button handler toggles it and a level's
  // set-up clears it; it decides the direction of the next press, whatever motorcycle that press is in.
  static inline bool isbikeride = false;

  platform::List<platform::Ref<platform::SceneObject>> bikeplayer;  // per player number: the riding form
  platform::List<platform::Ref<platform::SceneObject>> mainplayer;  // per player number: the on-foot character
  platform::Ref<platform::SceneObject> bikecanvas;                  // the motorcycle's on-screen controls
  platform::Ref<platform::Canvas> ruvocanvas;                       // the on-foot controls, switched as a whole
  platform::Ref<platform::SceneObject> ruvocamera;                  // the on-foot camera rig
  platform::Ref<platform::SceneObject> bikecamera;                  // the motorcycle camera rig
  platform::Ref<platform::SceneObject> bikebutton;                  // the ride/leave button
  platform::Ref<platform::SceneObject> Playerposition;              // where the character is put on leaving
  platform::Ref<platform::Minimap> blminii;                         // the level's minimap
  platform::List<platform::Ref<platform::SceneObject>> levelss;     // per level number - 1: the mission root
  platform::Ref<platform::MinimapMarker> mmicon;                    // this motorcycle's minimap marker


  // Holds the motorcycle in place and hides the button.
  void Start() override;
  // The ride key: presses the button a finger could press now.
  void Update() override;
  // Shows the button while the player stands in the volume.
  void OnTriggerStay(platform::Collider& other) override;
  // Hides the button whenever anything leaves the volume.
  void OnTriggerExit(platform::Collider& other) override;

  // The button: gets on when isbikeride is false, else gets off.
  void onBikeridebuttonclick();

 private:
  void getOn();
  void getOff();
};

}  // namespace shift::game

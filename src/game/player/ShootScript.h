#pragma once
// ShootScript: owns both forms of the chosen player, the fighting robot and the car, and
// switches between them behind the full-screen fade. A request (the form button, or the
// transform key) starts the fade and its sound and schedules "DisbaleTransform" 1 s later,
// inside the dark part of the fade; that call swaps in one step: the old form hides, the new
// one appears at the same place facing the same heading (upright), the cameras, control layers
// and form buttons swap, and every opponent swaps with the player (enemy robots while the player
// is a robot, enemy cars while it is a car). The fade is then let go.
//
// Requests are not checked against the current form or a pending switch: each press schedules
// one more delayed call, and a call that finds no pending flag only lets the fade go. It also
// fires the car form's gun (Shoot). The first robot-to-car swap that takes opponents in play along shows
// `swapNotice` (when set) for swapNoticeSeconds, so the player learns why the robots became cars.
//
// Scene layout it counts on (child indices count from 0 in scene order):
//   Cars[i]              child 2 is the gun muzzle (after the body and the siren light; replaces
//                        torpedoSpawns[0] before the first frame)
//   FadeImage            an AudioSource (the transformation sound) and an Animator with the bool "Fade"
//   CharacterControls    a Canvas (the robot's controls, enabled in robot form)
//   CarControls          a Canvas (draw order 2 in car form, 0 in robot form); children 2 and 3
//                        are car-only controls
//   PlayerHUD            child 2 is shown in robot form only
//   EnemiesCars          entry i is the car form of EnemiesInScene[i] (at least as long)
// A missing reference or child stops the call at that step (the frame loop logs it).
#include "game/player/DrivingKeys.h"
#include "platform/core/List.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::platform {
class Animator;
}

namespace shift::game {

class ShootScript : public platform::Behaviour {
  SHIFT_CLASS(ShootScript, platform::Behaviour)

 public:
  platform::List<platform::Ref<platform::SceneObject>> torpedoSpawns;  // the car gun's muzzles
  platform::Ref<platform::SceneObject> Transformer;                     // the chosen robot
  platform::Ref<platform::SceneObject> TransformerCamera;               // active in robot form only
  platform::Ref<platform::SceneObject> CarCamera;                       // active in car form only
  platform::Ref<platform::SceneObject> Car;                             // the chosen car
  platform::Ref<platform::SceneObject> CartoTransformerButton;          // shown in car form only
  platform::Ref<platform::SceneObject> TransformertoCarButton;          // shown in robot form only
  platform::TemplateRef torpedoPrefab;                                  // the car gun's projectile
  platform::Ref<platform::SceneObject> FadeImage;                       // the fade overlay
  platform::Ref<platform::Animator> FadeAnimator;                       // FadeImage's, fetched before the first frame
  bool CarToTransformer = false;                                        // a car-to-robot switch is pending
  bool transformertocar = false;                                        // a robot-to-car switch is pending
  platform::List<platform::Ref<platform::SceneObject>> EnemiesInScene;  // the enemy robots
  platform::List<platform::Ref<platform::SceneObject>> EnemiesCars;     // their car forms, same order
  platform::Ref<platform::SceneObject> CharacterControls;               // the robot's control layer
  platform::Ref<platform::SceneObject> CarControls;                     // the car's control layer
  platform::Ref<platform::SceneObject> PlayerHUD;
  platform::List<platform::Ref<platform::SceneObject>> PlayersTransFormer;  // robot per player number
  platform::List<platform::Ref<platform::SceneObject>> Cars;                // car per player number
  platform::List<platform::Ref<platform::SceneObject>> CarsJoystick;        // car joystick per player number
  int ActivatedPlayer = 0;                                                  // the chosen player number
  platform::Ref<platform::SceneObject> Joystick;                            // CarsJoystick[ActivatedPlayer]
  platform::Ref<platform::SceneObject> swapNotice;   // says the opponents turned too; may be empty
  float swapNoticeSeconds = 4;                       // how long it stays up
  bool swapNoticeShown = false;                      // it was shown once (read-only)

  // Picks the chosen player's forms, hides the other players', starts as the robot.
  void Start() override;
  // The transform key presses whichever form button is on screen.
  void Update() override;

  // Requests the robot-to-car switch: fade, sound, "DisbaleTransform" in 1 s.
  void TransformerToCar();
  // Requests the car-to-robot switch.
  void CarToTransfromer();
  // Performs the pending switches (robot-to-car first), then lets the fade go.
  void DisbaleTransform();
  // One projectile from every muzzle, at its position and orientation.
  void Shoot();
  // Delayed: takes the opponents' notice off the HUD.
  void HideSwapNotice();

 private:
  void request(bool& pending);
  void toCar();
  void toRobot();
  DrivingKeys keys_;
};

}  // namespace shift::game

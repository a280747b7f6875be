#pragma once
// ThirdPersonCamera: the orbit camera of a character on foot. It circles a pivot above
// the target at `distance` (zoomed between minDistance and maxDistance), swings back
// behind the character's heading when the player leaves it alone, and is pulled in
// front of any wall between the pivot and its place. The wall test can be thick (clipRadius:
// the camera keeps that far from walls beside its line of sight too) and can leave moving
// bodies out (clipStaticOnly); after a wall the camera slides back out at clipReturnSpeed
// units a second instead of jumping (0: at once). It always comes in at once, so its view
// never shows the inside of a wall.
//
// Robot rigs choose their target by the chosen player: with `playerTargets` filled, the
// camera reads the saved "SelectedPlayer" (missing reads 0) before its first frame, keeps
// it in `selectedPlayer` and follows that entry; an empty entry leaves the camera
// uninitialised (it stays where it is); a saved number outside the list means its nearest entry.
#include <string>
#include <vector>

#include "platform/core/List.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Object.h"

namespace shift::platform {

class ThirdPersonCamera : public Component {
  SHIFT_CLASS(ThirdPersonCamera, Component)

 public:
  Ref<SceneObject> target;                // the character followed
  List<Ref<SceneObject>> playerTargets;   // one per player number (each player's robot)
  int selectedPlayer = 0;                 // the chosen player number, read before the first frame
  float height = 1.6f;                    // the pivot above the target
  float distance = 4;
  float minDistance = 1.5f;
  float maxDistance = 8;
  float zoomSpeed = 2;                    // distance per unit of Zoom
  float yaw = 0;                          // orbit angles, degrees
  float pitch = 15;
  float minPitch = -20;
  float maxPitch = 60;
  float orbitSensitivity = 3;             // degrees per unit of orbit input
  std::string orbitAxisX;                 // input axes read every frame ("" none)
  std::string orbitAxisY;
  float recenterDelay = 1.5f;             // seconds without orbit input before swinging behind
  float recenterSpeed = 90;               // degrees per second of that swing
  int cullingMask = -1;                   // layers that count as walls
  float clipOffset = 0.2f;                // kept between the camera and a wall
  float clipRadius = 0;                   // how thick the wall test is (0: a thin ray)
  bool clipStaticOnly = false;            // moving rigid bodies are no walls
  float clipReturnSpeed = 0;              // units a second back out after a wall (0: at once)
  float standingDistance = 0;             // from the pivot after the wall test, last frame (read-only)

  // True once a target was taken (before the first frame, or by setTarget).
  bool initialised() const { return initialised_; }
  // Follows `object` from now on, starting behind it.
  void setTarget(SceneObject* object);
  // Turns the orbit by degrees (pitch clamped) and restarts the recentring delay.
  void Orbit(float deltaYaw, float deltaPitch);
  // Moves closer (positive) or away (negative) by amount x zoomSpeed, within the limits.
  void Zoom(float amount);
  // The distance the camera actually stands at after wall collision in the last frame.
  float currentDistance() const { return standingDistance; }
  // The pivot the camera circles (above the target).
  Vec3 pivot() const;

  void Start() override;
  void LateUpdate() override;

 private:
  bool initialised_ = false;
  float idle_ = 0;
  const SceneObject* standingFor_ = nullptr;  // whose pivot standingDistance was measured from
  std::vector<RaycastHit> hits_;
};

}  // namespace shift::platform

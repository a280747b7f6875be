#pragma once
// MotorCamera: the keyboard-ridden motorcycle's camera. Every frame it widens the field of view
// with the bike's speed (60 degrees at rest, 75 from 300 km/h), and either sits on one of the
// fixed mounts or chases the bike from behind at a fixed pitch: it follows the bike's heading
// with a critically damped swing (turning round to face the bike while it backs up faster than
// 2 km/h) and pulls in in front of anything on lineOfSightMask that would hide the look point.
// C (or the gamepad's north button) steps through the mounts and back to the chase view; R (or
// the gamepad's back button) reloads the scene (both the player may rebind). The help box names
// the keys in force.
//
// The camera's own object carries the Camera; `target` carries the MotorcycleController.
#include <cstdint>
#include <string>

#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class GuiSkin;
class MotorcycleController;
}  // namespace shift::platform

namespace shift::game {

class MotorCamera : public platform::Behaviour {
  SHIFT_CLASS(MotorCamera, platform::Behaviour)

 public:
  platform::Ref<platform::SceneObject> target;  // the motorcycle
  float smooth = 0.3f;                          // seconds of the heading follow
  float distance = 5;                           // camera distance from the look point
  float haight = 5;                             // look point height above the motorcycle
  float Angle = 20;                             // downward pitch of the chase view, degrees
  platform::List<platform::Ref<platform::SceneObject>> cameraSwitchView;  // fixed mounts, in cycling order
  platform::Ref<platform::GuiSkin> GUISkin;     // the help box's skin
  float yVelocity = 0;                          // smoothing state of the heading follow
  int Switch = 0;                               // 0 the chase view, k the mount k - 1
  float backAngle = 0;                          // 180 while the bike reverses
  int lineOfSightMask = 0;                      // layers that block the view (bits; none by default)

  // Field of view, view cycling, then the mount or the chase view.
  void Update() override;
  // The help box; R reloads the scene.
  void OnGUI() override;

  // The field of view at a road speed in km/h.
  static float fieldOfViewAt(float speedKmh);

 private:
  void chase(const platform::MotorcycleController& bike, float dt);
  void nameHelpKeys();
  std::string helpLines_[4];
  std::uint64_t helpVersion_ = ~0ull;
};

}  // namespace shift::game

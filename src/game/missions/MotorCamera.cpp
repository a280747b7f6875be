/*
 * Places a motorcycle's camera each frame and draws the help box over the view. Update sets the
 * field of view, steps the view index Switch, then either copies a mount's position and eases
 * towards its rotation, or hands over to chase. The chase view starts from the camera's present
 * heading, so after a mount view it swings round from wherever that view left it. OnGUI rebuilds
 * the help lines when the key bindings' version differs from the one they were built for, and also
 * handles the restart key.
 */
#include "game/missions/MotorCamera.h"

#include <cctype>

#include <algorithm>

#include "game/state/GameActions.h"
#include "platform/input/Actions.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/physics/MotorcycleController.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Gui.h"

namespace shift::game {

using platform::Access;
using platform::Input;
using platform::Vec3;

namespace {

constexpr float kReverseSwingKmh = 2;  // backing up faster than this turns the camera round
constexpr float kMountTurnRate = 10;   // share of the way to a mount's rotation per second

}  // namespace

SHIFT_REGISTER(MotorCamera) {
  r.field<&MotorCamera::target>("target");
  r.field<&MotorCamera::smooth>("smooth");
  r.field<&MotorCamera::distance>("distance");
  r.field<&MotorCamera::haight>("haight");
  r.field<&MotorCamera::Angle>("Angle");
  r.field<&MotorCamera::cameraSwitchView>("cameraSwitchView");
  r.field<&MotorCamera::GUISkin>("GUISkin");
  r.field<&MotorCamera::yVelocity>("yVelocity", Access::ReadOnly);
  r.field<&MotorCamera::Switch>("Switch", Access::ReadOnly);
  r.field<&MotorCamera::backAngle>("backAngle", Access::ReadOnly);
  r.field<&MotorCamera::lineOfSightMask>("lineOfSightMask");
}

// A gain of one degree per 20 km/h on a base of 60: 100 km/h gives 65, and 300 km/h reaches the
// upper limit of 75.
float MotorCamera::fieldOfViewAt(float speedKmh) { return std::clamp(speedKmh / 20 + 60, 60.0f, 75.0f); }

void MotorCamera::Update() {
  const auto& bike = target->require<platform::MotorcycleController>();
  object().require<platform::Camera>().fieldOfView = fieldOfViewAt(bike.speedKmh());

  if (platform::Actions::down(actions::Camera)) {
    ++Switch;
    // Index 0 is the chase view, so the count itself is still a valid value: three mounts cycle 0,
    // 1, 2, 3 and back to 0. With no mounts the step to 1 wraps at once and the chase view stays.
    if (Switch > cameraSwitchView.count()) Switch = 0;
  }
  const float dt = platform::Time::deltaTime();
  if (Switch >= 1) {
    platform::Transform& mount = cameraSwitchView[Switch - 1]->transform();
    // The position jumps to the mount in one frame; only the rotation below is eased.
    transform().setPosition(mount.position());
    platform::Quat from = transform().rotation();
    platform::Quat to = mount.rotation();
    if (glm::dot(from, to) < 0) to = -to;  // the short way round
    // The share covered grows with the frame time: at 0.02 s it is a fifth of the remaining way.
    // The cap at 1 keeps a frame longer than 0.1 s from overshooting, and normalizing restores the
    // unit length that a plain lerp of two quaternions loses.
    transform().setRotation(glm::normalize(glm::lerp(from, to, std::min(dt * kMountTurnRate, 1.0f))));
    return;
  }
  chase(bike, dt);
}

void MotorCamera::chase(const platform::MotorcycleController& bike, float dt) {
  // Both conditions must hold: gear 0 at 5 km/h gives 180, while gear 0 at exactly 2 km/h leaves
  // the camera behind the bike.
  backAngle = (bike.gear() == 0 && bike.speedKmh() > kReverseSwingKmh) ? 180.0f : 0.0f;
  platform::Transform& bikeTransform = target->transform();
  const float current = platform::math::eulerAngles(transform().rotation()).y;
  const float goal = platform::math::eulerAngles(bikeTransform.rotation()).y + backAngle;
  // Only the yaw is damped; yVelocity has to persist between frames because the smoothing
  // continues from it.
  const float heading = platform::math::smoothDampAngle(current, goal, yVelocity, smooth, dt);
  transform().setRotation(platform::math::euler(Angle, heading, 0));

  // Taken from the rotation just set, so the camera looks straight at the look point. With the
  // default pitch of 20 and distance of 5 it ends up about 4.7 behind that point and 1.7 above it.
  const Vec3 back = transform().rotation() * Vec3(0, 0, -1);
  const Vec3 lookPoint = bikeTransform.position() + Vec3(0, haight, 0);
  float reach = distance;
  platform::RaycastHit hit;
  // The ray runs from the look point out to the camera, so a hit gives the longest reach that is
  // still in front of the obstacle. A zero mask skips the cast and keeps the full distance.
  if (lineOfSightMask != 0 &&
      platform::Physics::raycast(lookPoint, back, distance, hit, static_cast<uint32_t>(lineOfSightMask)))
    reach = hit.distance;
  transform().setPosition(lookPoint + back * reach);
}

// The help box names the keys in force; with the defaults its lines read exactly as they always have.
void MotorCamera::nameHelpKeys() {
  helpVersion_ = platform::Actions::version();
  auto key = [](std::string_view id) {
    const platform::Action* a = platform::Actions::find(id);
    std::string label = a ? platform::keyLabel(a->keys[0]) : "";
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which bytes beyond ASCII can be.
    for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return label.empty() ? std::string("-") : label;
  };
  helpLines_[0] = key(actions::Camera) + " key to change camera";
  helpLines_[1] = key(actions::BikeHandbrake) + " key to handbrake";
  // One rebound action among the four is enough to replace the fixed sentence with the four key
  // names. The test compares an action's whole key set, while the text shows just its first key.
  bool ridingDefaults = true;
  for (std::string_view id : {actions::BikeRide, actions::BikeBack, actions::BikeLeanLeft, actions::BikeLeanRight})
    if (const platform::Action* a = platform::Actions::find(id)) ridingDefaults = ridingDefaults && a->keys == a->def.keys;
  helpLines_[2] = ridingDefaults ? "ARROWS keys or WASD keys to ride the motor"
                                 : key(actions::BikeRide) + " " + key(actions::BikeLeanLeft) + " " +
                                       key(actions::BikeBack) + " " + key(actions::BikeLeanRight) + " keys to ride the motor";
  helpLines_[3] = key(actions::Restart) + " key to Rest Scene";
}

void MotorCamera::OnGUI() {
  using platform::Gui;
  using platform::Rect;
  Gui::setSkin(GUISkin.getOrNull());
  Gui::box(Rect(5, 5, 260, 250), "");
  Gui::label(Rect(10, 10, 200, 50), "Kavrel");
  if (helpVersion_ != platform::Actions::version()) nameHelpKeys();
  Gui::label(Rect(10, 50, 200, 50), helpLines_[0]);
  Gui::label(Rect(10, 80, 200, 50), helpLines_[1]);
  Gui::label(Rect(10, 100, 250, 50), helpLines_[2]);
  Gui::label(Rect(10, 150, 200, 50), helpLines_[3]);
  Gui::label(Rect(10, 180, 200, 50), "Holding shift at low speed could lift the wheels off the ground ");

  if (platform::Actions::down(actions::Restart)) {
    platform::SceneManager& scenes = platform::Engine::current().scenes();
    const platform::Scene& now = scenes.activeScene();
    // A scene opened by name outside the build list reloads by its name.
    if (now.buildIndex() >= 0) scenes.loadScene(now.buildIndex());
    else scenes.loadScene(now.name());
  }
}

}  // namespace shift::game

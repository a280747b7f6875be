/*
 * Places a camera on an orbit around a point above its target and shortens the orbit where walls
 * intrude. Start picks the target and setTarget arms the camera; until then LateUpdate does
 * nothing. Each LateUpdate settles the angles first, then the wanted place, then the wall test,
 * and finally eases the distance, since each step uses the result of the one before.
 */
#include "platform/kit/ThirdPersonCamera.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/kit/WallClip.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/store/Store.h"

namespace shift::platform {

SHIFT_REGISTER(ThirdPersonCamera) {
  r.field<&ThirdPersonCamera::target>("target");
  r.field<&ThirdPersonCamera::playerTargets>("playerTargets");
  r.field<&ThirdPersonCamera::selectedPlayer>("selectedPlayer", Access::ReadOnly);
  r.field<&ThirdPersonCamera::height>("height");
  r.field<&ThirdPersonCamera::distance>("distance");
  r.field<&ThirdPersonCamera::minDistance>("minDistance");
  r.field<&ThirdPersonCamera::maxDistance>("maxDistance");
  r.field<&ThirdPersonCamera::zoomSpeed>("zoomSpeed");
  r.field<&ThirdPersonCamera::yaw>("yaw");
  r.field<&ThirdPersonCamera::pitch>("pitch");
  r.field<&ThirdPersonCamera::minPitch>("minPitch");
  r.field<&ThirdPersonCamera::maxPitch>("maxPitch");
  r.field<&ThirdPersonCamera::orbitSensitivity>("orbitSensitivity");
  r.field<&ThirdPersonCamera::orbitAxisX>("orbitAxisX");
  r.field<&ThirdPersonCamera::orbitAxisY>("orbitAxisY");
  r.field<&ThirdPersonCamera::recenterDelay>("recenterDelay");
  r.field<&ThirdPersonCamera::recenterSpeed>("recenterSpeed");
  r.field<&ThirdPersonCamera::cullingMask>("cullingMask");
  r.field<&ThirdPersonCamera::clipOffset>("clipOffset");
  r.field<&ThirdPersonCamera::clipRadius>("clipRadius");
  r.field<&ThirdPersonCamera::clipStaticOnly>("clipStaticOnly");
  r.field<&ThirdPersonCamera::clipReturnSpeed>("clipReturnSpeed");
  r.field<&ThirdPersonCamera::standingDistance>("standingDistance", Access::ReadOnly);
  r.method<&ThirdPersonCamera::Zoom>("Zoom");
}

void ThirdPersonCamera::Start() {
  if (!playerTargets.empty()) {
    // A damaged store may hold any number; the nearest character in the list is the one meant.
    selectedPlayer = std::clamp(Engine::current().store().getInt("SelectedPlayer"), 0,
                                static_cast<int>(playerTargets.size()) - 1);
    const Ref<SceneObject>& chosen = playerTargets.at(static_cast<size_t>(selectedPlayer));
    // Returning before setTarget leaves initialised_ untouched, so a camera that was given no
    // target earlier stays put.
    if (!chosen) return;
    target = chosen;
  }
  if (SceneObject* t = target.getOrNull()) setTarget(t);
}

void ThirdPersonCamera::setTarget(SceneObject* object) {
  target = object;
  // Passing nullptr disarms the camera, and LateUpdate then leaves the transform alone.
  initialised_ = object != nullptr;
  if (object) yaw = math::heading(object->transform().forward());
}

Vec3 ThirdPersonCamera::pivot() const {
  const SceneObject* t = target.getOrNull();
  return t ? t->transform().position() + Vec3(0, height, 0) : transform().position();
}

void ThirdPersonCamera::Orbit(float deltaYaw, float deltaPitch) {
  // Yaw wraps while pitch stops at its limits: 350 plus 20 gives 10, but pitch 50 plus 20 gives 60
  // with the default limits.
  yaw = math::repeat(yaw + deltaYaw, 360);
  pitch = math::clamp(pitch + deltaPitch, minPitch, maxPitch);
  idle_ = 0;
}

void ThirdPersonCamera::Zoom(float amount) {
  // With the defaults, Zoom(1) takes distance from 4 to 2, and a second one stops at 1.5 instead
  // of reaching 0.
  distance = math::clamp(distance - amount * zoomSpeed, minDistance, maxDistance);
}

void ThirdPersonCamera::LateUpdate() {
  if (!initialised_) return;
  SceneObject* t = target.getOrNull();
  if (!t) return;
  const float dt = Time::deltaTime();
  const float ix = orbitAxisX.empty() ? 0 : Input::getAxis(orbitAxisX);
  const float iy = orbitAxisY.empty() ? 0 : Input::getAxis(orbitAxisY);
  if (ix != 0 || iy != 0) {
    // The minus makes positive vertical input lower the pitch, which brings the camera down. Orbit
    // also resets idle_, so any input postpones the swing back.
    Orbit(ix * orbitSensitivity, -iy * orbitSensitivity);
  } else {
    idle_ += dt;
    // The step scales with frame time: at 90 degrees a second, a frame of 0.02 s turns at most 1.8
    // degrees.
    if (idle_ >= recenterDelay) yaw = math::moveTowardsAngle(yaw, math::heading(t->transform().forward()), recenterSpeed * dt);
  }
  // Both values are public fields that can be set without going through Zoom or Orbit, so the
  // limits are applied again here.
  distance = math::clamp(distance, minDistance, maxDistance);
  pitch = math::clamp(pitch, minPitch, maxPitch);
  const Quat rot = math::euler(pitch, yaw, 0);
  const Vec3 p = pivot();
  const Vec3 wanted = p + rot * Vec3(0, 0, -distance);
  const Vec3 clipped = clipCameraToWalls(p, wanted, static_cast<uint32_t>(cullingMask), clipOffset, &t->transform(),
                                         hits_, clipRadius, clipStaticOnly);
  // The room available this frame. With clipReturnSpeed 2, a standing distance of 1.5, 4 units
  // free and a 0.1 s frame, the camera moves out to 1.7.
  const float free = glm::length(clipped - p);
  // In at once; back out eased, so a wall the camera slid past does not make it jump.
  if (clipReturnSpeed > 0 && standingFor_ == t && free > standingDistance)
    standingDistance = std::min(free, standingDistance + clipReturnSpeed * dt);
  else
    standingDistance = free;
  // Easing applies only while the target stays the same, so the first frame and a change of target
  // take the free distance at once. The pointer is only compared, never followed.
  standingFor_ = t;
  // Built from standingDistance and not from clipped, because the eased distance may be the
  // shorter one.
  transform().setPositionAndRotation(p + rot * Vec3(0, 0, -standingDistance), rot);
}

}  // namespace shift::platform

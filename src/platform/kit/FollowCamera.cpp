/*
 * Trails the shared target in each late update by easing two values, a yaw and a height, and
 * rebuilding the camera's place from them. The distance is not eased; only the angle and the
 * height lag. snap presets both values to their goals and runs the same update, so nothing is left
 * to ease.
 */
#include "platform/kit/FollowCamera.h"

#include <glm/geometric.hpp>

#include "platform/kit/WallClip.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Time.h"

namespace shift::platform {

Ref<SceneObject> FollowCamera::target;

SHIFT_REGISTER(FollowCamera) {
  r.field<&FollowCamera::distance>("distance");
  r.field<&FollowCamera::height>("height");
  r.field<&FollowCamera::lookHeight>("lookHeight");
  r.field<&FollowCamera::rotationDamping>("rotationDamping");
  r.field<&FollowCamera::heightDamping>("heightDamping");
  r.field<&FollowCamera::collideWithWalls>("collideWithWalls");
  r.field<&FollowCamera::wallMask>("wallMask");
  r.field<&FollowCamera::wallOffset>("wallOffset");
  r.staticField<&FollowCamera::target>("target");
}

namespace {
Vec3 placeFor(const Vec3& targetPos, float yaw, float y, float distance) {
  const Vec3 back = math::euler(0, yaw, 0) * Vec3(0, 0, -distance);
  return {targetPos.x + back.x, y, targetPos.z + back.z};
}
}  // namespace

void FollowCamera::setTarget(SceneObject* object) { target = object; }

Vec3 FollowCamera::restingPlace() const {
  const SceneObject* t = target.getOrNull();
  if (!t) return transform().position();
  const Vec3 p = t->transform().position();
  return placeFor(p, math::heading(t->transform().forward()), p.y + height, distance);
}

bool FollowCamera::snap() {
  SceneObject* t = target.getOrNull();
  if (!t) return false;
  // Claims the target first; otherwise LateUpdate would take it for a new one and overwrite the
  // yaw and height set here with the camera's present ones.
  followed_ = t;
  yaw_ = math::heading(t->transform().forward());
  y_ = t->transform().position().y + height;
  LateUpdate();
  return true;
}

void FollowCamera::LateUpdate() {
  SceneObject* t = target.getOrNull();
  if (!t) return;
  const Vec3 p = t->transform().position();
  if (followed_ != t) {
    // A new target: start the easing from where the camera stands now, so a retarget swings
    // over smoothly instead of cutting.
    const Vec3 from = transform().position() - p;
    // A camera straight above or below the target has no heading toward it, so the target's own
    // heading is used.
    yaw_ = math::heading(from.x * from.x + from.z * from.z > 1e-8f ? -from : t->transform().forward());
    y_ = transform().position().y;
    followed_ = t;
  }
  const float dt = Time::deltaTime();
  // Eases along the shorter turn: from 350 degrees to 10 the difference is 20, and a weight of 0.3
  // gives 356. Clamping the weight keeps a long frame from overshooting.
  yaw_ = math::lerp(yaw_, yaw_ + math::deltaAngle(yaw_, math::heading(t->transform().forward())),
                    math::clamp01(rotationDamping * dt));
  y_ = math::lerp(y_, p.y + height, math::clamp01(heightDamping * dt));
  const Vec3 look = p + Vec3(0, lookHeight, 0);
  Vec3 place = placeFor(p, yaw_, y_, distance);
  if (collideWithWalls)
    place = clipCameraToWalls(look, place, static_cast<uint32_t>(wallMask), wallOffset, &t->transform(), hits_);
  transform().setPosition(place);
  // No viewing direction exists when the two points coincide.
  if (glm::length(look - place) > 1e-4f) transform().lookAt(look);
}

}  // namespace shift::platform

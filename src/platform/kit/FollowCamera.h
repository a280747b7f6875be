#pragma once
// FollowCamera: the chase camera of the driving and fighting levels. Every camera of
// this class follows the one process-wide target (a static, so it survives scene loads
// and every camera rig shares it): it swings behind the target's heading, holds a
// height above it, looks at a point just above it, and is pulled in front of any wall
// between that point and its place.
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/scene/Object.h"

namespace shift::platform {

class FollowCamera : public Component {
  SHIFT_CLASS(FollowCamera, Component)

 public:
  float distance = 6;           // behind the target, along its heading
  float height = 3;             // above the target
  float lookHeight = 1;         // the point looked at sits this far above the target
  float rotationDamping = 3;    // weight per second of the swing behind the heading
  float heightDamping = 2;      // weight per second of the height easing
  bool collideWithWalls = true;
  int wallMask = -1;            // layers that count as walls (bits; -1 every layer)
  float wallOffset = 0.3f;      // kept between the camera and a wall it was pulled in front of

  // The one target every follow camera chases; an empty reference stops them where they are.
  static Ref<SceneObject> target;
  // Makes every follow camera chase `object` from the next frame on; nullptr clears the target.
  static void setTarget(SceneObject* object);
  // The current target, or nullptr when it is unset or destroyed.
  static SceneObject* currentTarget() { return target.getOrNull(); }

  // Moves straight to the resting place behind the current target (no easing); false without one.
  bool snap();
  // The place the camera would rest at behind the target, before wall collision.
  Vec3 restingPlace() const;

  void LateUpdate() override;

 private:
  // Pulls `place` in front of the first wall between the look point and it.
  Vec3 clipToWalls(const Vec3& lookPoint, const Vec3& place);
  SceneObject* followed_ = nullptr;  // who the eased state belongs to (identity check only)
  float yaw_ = 0;
  float y_ = 0;
  std::vector<RaycastHit> hits_;  // reused: wall tests allocate nothing once warmed up
};

}  // namespace shift::platform

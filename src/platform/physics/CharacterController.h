#pragma once
// CharacterController: an upright capsule the game moves by displacements (walking
// robots, humanoid enemies). Move() sweeps the capsule through the world at once,
// slides along walls and slopes steeper than slopeLimit, climbs steps up to
// stepOffset, and calls OnControllerColliderHit on every enabled component of its
// object once for each collider it swept into during that move or touches (within
// skinWidth, or overlapping) where the move ends, the ground included: a robot standing
// still still reports the ground, and whatever leans against its sides, every move.
// Triggers are never reported this way. Dynamic bodies block a move like
// walls do (the hit carries their rigid body, so a behaviour can push them); bodies
// falling onto the capsule are pushed off it; triggers see it like any moving collider.
#include "platform/anim/RootMotionReceiver.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace shift::platform {

class CharacterController : public Collider, public RootMotionReceiver {
  SHIFT_CLASS(CharacterController, Collider)

 public:
  float height = 2.0f;      // including both caps
  float radius = 0.5f;
  float slopeLimit = 45.0f; // steepest walkable slope, degrees
  float stepOffset = 0.3f;  // tallest step climbed while moving sideways on the ground
  float skinWidth = 0.02f;  // gap kept from surfaces

  // Moves by `motion` (world units) with sliding, then reports each swept or touching solid collider
  // once; returns the CollisionFlags of what the sweeps hit. Does nothing (returns CollisionNone,
  // reports nothing) when out of the world or for a non-finite motion.
  int Move(const Vec3& motion);
  // An animation's root motion: moved through Move() so it collides and reports its hits, then turned.
  void applyRootMotion(const Vec3& worldDelta, const Quat& deltaRotation) override;
  // Moves at `speed` (units/s, its y ignored) for this frame, falling at |gravity| units/s; returns isGrounded().
  bool SimpleMove(const Vec3& speed);
  // True when the last move touched walkable ground below the capsule.
  bool isGrounded() const { return grounded_; }
  // CollisionFlags of the last move.
  int collisionFlags() const { return flags_; }
  // Displacement of the last move divided by the frame time it covered.
  Vec3 velocity() const { return velocity_; }

  // Empty when radius and height are positive and the slope limit lies in 0..90.
  std::string problem() const override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
  Vec4 shapeKey() const override { return {radius, height, 0, 4}; }
  bool isCharacter() const override { return true; }

 private:
  friend class PhysicsWorld;
  static constexpr int kMaxHits = 16;
  struct Sweep;
  void syncFromTransform();
  void place(const Vec3& capsuleCenter);
  Vec3 slide(Vec3 pos, const Vec3& motion, bool horizontal, bool downward);
  bool sweep(const Vec3& from, const Vec3& dir, float length, Sweep& out) const;
  void recover(Vec3& pos);
  void recordTouching(const Vec3& motion);
  void record(Collider* c, const Vec3& point, const Vec3& normal, const Vec3& dir, float length);
  int classify(const Vec3& point, const Vec3& middle) const;

  bool grounded_ = false;
  int flags_ = CollisionNone;
  Vec3 velocity_{0};
  ControllerColliderHit hits_[kMaxHits];
  int hitCount_ = 0;
};

}  // namespace shift::platform

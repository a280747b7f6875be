#pragma once
// PhysicsWorld: the scene system that owns one Bullet world per scene.
//
// Each fixed step (0.02 s, after every behaviour's FixedUpdate) runs, in order:
//   1. run-time field changes of bodies and colliders are applied, joints whose two bodies
//      are in the world form;
//   2. vehicles run their input stages and set engine, brakes and steering;
//   3. Transforms moved by the game are pushed to Bullet (teleports, kinematic moves);
//   4. the simulation step (two 0.01 s substeps while the scene has vehicles);
//   5. dynamic bodies write their poses back to their Transforms, vehicles read back;
//   6. trigger enter/stay/exit and collision enter/stay/exit go to every enabled
//      component of the objects involved (each call under the frame loop's error guard).
// Components enter the world when enabled in an active object and leave it when disabled
// or destroyed; leaving reports the exits of every overlap and contact it had, at once.
// Steady-state steps allocate nothing. Runs are deterministic for the same scene and inputs.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneSystem.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace shift::platform {

class Scene;
class Collider;
class Rigidbody;
class CharacterController;
class VehicleController;
class CharacterJoint;
struct RayHit;

class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of a scene (nullptr for holding scenes without systems).
  static PhysicsWorld* of(const Scene& scene);

  // One simulation step of `step` seconds with everything around it (see above).
  void fixedStep(float step) override;
  void objectDestroyed(SceneObject& object) override;

  // Nearest hit (see Physics::raycast for the rules).
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& outHit,
               uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;
  // Every hit, nearest first (see Physics::raycastAll).
  int raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& outHits,
                 uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;

  // Bodies, colliders and vehicles in the world now.
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int colliderCount() const { return static_cast<int>(colliders_.size()); }
  int vehicleCount() const { return static_cast<int>(vehicles_.size()); }
  // Number of trigger overlaps and contacts being tracked.
  int pairCount() const { return static_cast<int>(pairs_.size()); }
  // Steps run so far.
  long stepCount() const { return steps_; }
  // The Bullet world (for this folder's vehicles and character controller).
  btDiscreteDynamicsWorld& bullet() const { return *world_; }
  Scene& scene() const { return scene_; }

  // Entry and exit of components; called from their OnEnable / OnDisable.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void addVehicle(VehicleController& v);
  void removeVehicle(VehicleController& v);
  void addJoint(CharacterJoint& j);
  void removeJoint(CharacterJoint& j);
  // Joints holding their bodies together now.
  int formedJointCount() const;
  // Rebuilds the body's shape, mass and flags from its colliders and fields.
  void rebuildBody(Rigidbody& rb);
  // Applies a collider's changed fields (re-enters it).
  void refreshCollider(Collider& c);
  // Delivers a character controller's hit to the components of its object.
  void deliverControllerHit(CharacterController& controller, const ControllerColliderHit& hit);

 private:
  struct Pair {
    uint64_t key = 0;          // (lower id << 32) | higher id
    Collider* a = nullptr;     // lower id
    Collider* b = nullptr;
    uint32_t idA = 0, idB = 0;
    bool trigger = false;
    int contactCount = 0;
    ContactPoint contacts[Collision::kMaxContacts];  // seen from a
    Vec3 impulseOnA{0};
  };
  enum class EventKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct Event {
    EventKind kind;
    Pair pair;
  };

  void applyFieldChanges();
  void formJoints();
  void breakJoint(CharacterJoint& j);
  void breakJointsOf(Rigidbody& rb);
  void pushTransforms();
  void pullTransforms();
  void gatherPairs();
  void diffPairs();
  void dispatchEvents();
  void deliver(EventKind kind, const Pair& p);
  void deliverTo(EventKind kind, Collider& self, Collider& other, const Pair& p, bool selfIsA);
  void dropPairsOf(Collider& c);
  void attachCollider(Collider& c);
  void detachCollider(Collider& c);
  void placeStatic(Collider& c);
  Vec3 bodyVelocityForEnter(const Collider& c) const;
  Vec3 bodyVelocityNow(const Collider& c) const;

  Scene& scene_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;    // every collider in the world
  std::vector<Collider*> standalone_;   // colliders with their own Bullet object (static, triggers)
  std::vector<VehicleController*> vehicles_;
  std::vector<CharacterJoint*> joints_;
  std::vector<Pair> pairs_;             // sorted by key: overlaps and contacts of the last step
  std::vector<Pair> next_;              // being gathered
  std::vector<Event> events_;
  mutable std::vector<RayHit> rayScratch_;  // raycastAll's hits before conversion
  uint32_t nextId_ = 1;
  long steps_ = 0;
  bool dispatching_ = false;
  Vec3 appliedGravity_{0};
  uint32_t appliedMatrix_ = 0;
};

}  // namespace shift::platform

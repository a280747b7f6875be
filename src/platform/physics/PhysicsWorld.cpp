/*
 * Runs one Bullet world for a scene and keeps it in step with the scene's components. Solid
 * colliders under a rigid body are merged into that body's shape; triggers, characters and static
 * colliders get a collision object of their own, listed in standalone_. Each fixedStep applies
 * changed fields, forms joints, pushes moved transforms into Bullet, simulates, pulls the results
 * back, then compares the touching pairs with those of the previous step to raise enter, stay and
 * exit events. User pointers and user indices on the Bullet objects lead back to the components,
 * and the applied and last values stored on components reveal what the game changed.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/physics/BulletGlue.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RayCast.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

// --- tags on Bullet objects -----------------------------------------------------------------

Collider* colliderOf(const btCollisionObject* o, int childIndex) {
  if (!o) return nullptr;
  // The kBody tag tells what the user pointer holds: a Rigidbody when set, a Collider otherwise.
  // Casting without this test would read the wrong type.
  if (o->getUserIndex() & proxy::kBody) {
    auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
    if (rb->colliders_.empty()) return nullptr;
    // The child index picks a collider only while the compound is the body's current shape,
    // because its children are in the order of colliders_. For a single plain shape the index has
    // no such meaning and the first collider is the answer.
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < rb->colliders_.size() && rb->compound_ &&
        rb->body_->getCollisionShape() == rb->compound_.get())
      return rb->colliders_[static_cast<size_t>(childIndex)];
    return rb->colliders_[0];
  }
  return static_cast<Collider*>(o->getUserPointer());
}

Rigidbody* rigidbodyOf(const btCollisionObject* o) {
  if (!o) return nullptr;
  if (o->getUserIndex() & proxy::kBody) return static_cast<Rigidbody*>(o->getUserPointer());
  auto* c = static_cast<Collider*>(o->getUserPointer());
  // A body's trigger has its own collision object, so its body is found through attached_.
  return c ? c->attached_ : nullptr;
}

namespace {

constexpr float kTriggerTouch = 0.0f;     // overlap means real penetration
constexpr float kCollisionTouch = 0.01f;  // resting contacts sit about here

const SceneObject* ownerOf(const btCollisionObject* o) {
  if (Rigidbody* rb = rigidbodyOf(o)) return &rb->object();
  auto* c = static_cast<Collider*>(o->getUserPointer());
  return c ? &c->object() : nullptr;
}

int layerOf(const btCollisionObject* o) { return o->getUserIndex2(); }

// Which pairs the broadphase hands on: the layer matrix, nothing between two static
// colliders or within one body, solid contacts only where a simulated body takes part.
bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
  int fa = a->getUserIndex(), fb = b->getUserIndex();
  // A body without solid colliders carries just its placeholder sphere, which must not touch
  // anything.
  if ((fa | fb) & proxy::kNoCollide) return false;
  if ((fa & proxy::kStatic) && (fb & proxy::kStatic)) return false;
  if ((Physics::collisionMask(layerOf(a)) & layerBit(layerOf(b))) == 0) return false;
  // The owner is the body's object when there is a body, so this rejects colliders on one object
  // as well as a body and its own triggers.
  if (ownerOf(a) == ownerOf(b)) return false;
  Rigidbody* ra = rigidbodyOf(a);
  if (ra && ra == rigidbodyOf(b)) return false;
  // A trigger pairs even with kinematic and static partners; two static ones were already turned
  // away above.
  if ((fa | fb) & proxy::kTrigger) return true;
  return ((fa | fb) & proxy::kDynamic) != 0;
}

// Bullet asks this when two bounds begin to overlap and then keeps the pair. The tags and the
// layer must therefore be set before an object is added, and a later change takes effect by
// removing and adding the object again.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return pairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                       static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
};

// Smooths contacts on internal mesh edges so wheels and feet glide over triangle seams.
bool adjustMeshEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                     const btCollisionObjectWrapper* w1, int partId1, int index1) {
  // Bullet's helper expects the mesh side first, with that side's part and triangle index, hence
  // the swapped arguments in the second branch.
  if (w0->getCollisionObject()->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
    btAdjustInternalEdgeContacts(cp, w0, w1, partId0, index0);
  else if (w1->getCollisionObject()->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
    btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
  return false;
}

// World pose without the out-of-line call for the common case of a root object.
Vec3 worldPosition(const Transform& t) { return t.parent() ? t.position() : t.localPosition(); }
Quat worldRotation(const Transform& t) { return t.parent() ? t.rotation() : t.localRotation(); }

// Exact comparison is intended: even the smallest move by the game must count. It works because
// pullTransforms stores the values read back from the transform rather than those it wrote.
bool sameVec(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool sameQuat(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

// --- the world ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
  // The world keeps plain pointers to the configuration, dispatcher, broadphase and solver, so
  // these are made before it and must outlive it.
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  filter_ = std::make_unique<PairFilter>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  // Bullet repeats itself bit for bit only with sorted pairs (off by default).
  world_->getDispatchInfo().m_deterministicOverlappingPairs = true;
  // Static colliders do not need their bounds recomputed every step; we update moved ones.
  world_->setForceUpdateAllAabbs(false);
  // These copies let applyFieldChanges notice a later change of gravity or of the layer matrix.
  appliedGravity_ = Physics::gravity();
  appliedMatrix_ = Physics::layerMatrixVersion();
  world_->setGravity(toBt(appliedGravity_));
  // A global of Bullet, shared by every world. Bullet calls it for objects flagged
  // CF_CUSTOM_MATERIAL_CALLBACK, which attachCollider sets on static-only colliders.
  gContactAddedCallback = &adjustMeshEdges;
  pairs_.reserve(256);
  next_.reserve(256);
  events_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
  // Constraints point at the Bullet bodies, so they go before any body does.
  for (CharacterJoint* j : joints_) {
    breakJoint(*j);
    j->world_ = nullptr;
  }
  // Components normally leave in OnDisable; anything left is detached without callbacks.
  for (Collider* c : colliders_) {
    if (c->object_ && c->object_->getBroadphaseHandle()) world_->removeCollisionObject(c->object_.get());
    c->world_ = nullptr;
    c->attached_ = nullptr;
  }
  for (Rigidbody* rb : bodies_) {
    if (rb->body_ && rb->body_->isInWorld()) world_->removeRigidBody(rb->body_.get());
    rb->world_ = nullptr;
  }
  // Vehicles let go while world_ still exists, since releaseVehicle is handed this world.
  for (VehicleController* v : vehicles_) v->releaseVehicle(*this);
  // Destroyed explicitly here, ahead of the dispatcher, broadphase and solver it points to.
  world_.reset();
}

PhysicsWorld* PhysicsWorld::of(const Scene& scene) { return scene.system<PhysicsWorld>(); }

void PhysicsWorld::objectDestroyed(SceneObject& object) {
  // OnDisable already took the components out; this catches components destroyed while disabled.
  for (auto& comp : object.components()) {
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this) removeCollider(*c);
    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == this) removeBody(*rb);
  }
}

// --- entry and exit -------------------------------------------------------------------------

namespace {
// The nearest Rigidbody at or above the collider decides. If that one is not in the world the
// answer is null; the search does not go on to a body further up.
Rigidbody* bodyFor(const Collider& c) {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (Rigidbody* rb = t->object().getComponent<Rigidbody>()) return rb->inWorld() ? rb : nullptr;
  return nullptr;
}
}  // namespace

void PhysicsWorld::addCollider(Collider& c) {
  if (c.world_) return;
  std::string problem = c.problem();
  // The collider is left with a null world_, so a later addCollider can try it again once the
  // problem is gone.
  if (!problem.empty()) {
    Log::info("{} on {}: {}; the collider is left out", c.className(), c.object().path(), problem);
    return;
  }
  c.world_ = this;
  // Ids come from one rising counter shared with the bodies. A collider that leaves and returns
  // gets a new id, which is how dispatchEvents tells an outdated event.
  c.id_ = nextId_++;
  colliders_.push_back(&c);
  // From here the applied values record what the shape was built from; applyFieldChanges rebuilds
  // when they differ from the fields.
  c.appliedTrigger_ = c.isTrigger;
  c.appliedCenter_ = c.center;
  c.appliedKey_ = c.shapeKey();
  c.scale_ = c.transform().lossyScale();
  // The shape is built from the size of the scale without its sign, while attachCollider uses the
  // signed scale for the centre. With scale x = -2 and centre x = 1 the shape is twice as wide and
  // sits at -2.
  c.shape_ = c.makeShape(glm::abs(c.scale_));
  c.shape_->setUserPointer(&c);
  attachCollider(c);
}

void PhysicsWorld::attachCollider(Collider& c) {
  // Static-only colliders and characters stay on their own even beneath a rigid body.
  Rigidbody* rb = (c.staticOnly() || c.isCharacter()) ? nullptr : bodyFor(c);
  c.attached_ = rb;
  Vec3 centerWorldOffset = c.center * c.scale_;
  if (rb) {
    Quat bodyRot = rb->transform().rotation();
    Vec3 bodyPos = rb->transform().position();
    Quat inv = glm::inverse(bodyRot);
    Quat relRot = inv * c.transform().rotation();
    // The collider's place in the body's unscaled frame. With no rotations, body at x = 10,
    // collider at 12, centre 0.5 and scale 2: 2 + 1 = 3.
    Vec3 relPos = inv * (c.transform().position() - bodyPos) + relRot * centerWorldOffset;
    c.rotOffset_ = relRot;
    // Bullet puts a body's origin at its centre of mass, so offsets are measured from there: 3
    // becomes 2 when centerOfMass.x is 1.
    c.poseOffset_ = relPos - rb->centerOfMass;
    if (!c.isTrigger) {
      c.childIndex_ = static_cast<int>(rb->colliders_.size());
      rb->colliders_.push_back(&c);
      // A solid collider needs no collision object of its own; the rebuild takes its shape into
      // the body's and assigns the child indices afresh.
      rebuildBody(*rb);
      return;
    }
    // A trigger cannot join the body's shape, because Bullet switches contact response off for
    // whole objects, not for single children.
    rb->triggers_.push_back(&c);
  } else {
    c.rotOffset_ = Quat(1, 0, 0, 0);
    c.poseOffset_ = centerWorldOffset;
  }
  c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setUserPointer(&c);
  o.setFriction(c.friction);
  o.setRestitution(c.bounciness);
  int flags = 0;
  int cf = o.getCollisionFlags();
  if (c.isTrigger) {
    flags |= proxy::kTrigger;
    cf |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  if (rb) {
    // Our tag follows the kind of body, while Bullet sees a kinematic object in both cases, since
    // placeStatic moves the trigger and the solver must not.
    flags |= rb->isKinematic ? proxy::kKinematic : proxy::kDynamic;
    cf |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else if (c.isCharacter()) {
    flags |= proxy::kKinematic;
    cf |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    flags |= proxy::kStatic;
    cf |= btCollisionObject::CF_STATIC_OBJECT;
  }
  if (c.staticOnly()) cf |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  o.setCollisionFlags(cf);
  o.setUserIndex(flags);
  o.setUserIndex2(c.object().layer());
  // The pose must be set before the object is added, because Bullet computes its first bounds on
  // adding.
  placeStatic(c);
  // With forced bounds updates off, Bullet refreshes the bounds of active objects only. Static
  // ones sleep and are refreshed by hand in pushTransforms; the others stay awake and are
  // refreshed by Bullet.
  if (flags & proxy::kStatic) o.forceActivationState(ISLAND_SLEEPING);
  else o.forceActivationState(DISABLE_DEACTIVATION);
  // The group and mask given here decide no pair, since the installed PairFilter replaces Bullet's
  // own group test.
  world_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  standalone_.push_back(&c);
}

void PhysicsWorld::placeStatic(Collider& c) {
  btCollisionObject& o = *c.object_;
  if (c.attached_) {
    // Follows the body's pose in Bullet rather than its transform, so a move just pushed into the
    // body is already included. lastPos_ and lastRot_ are not used for these.
    const btTransform& body = c.attached_->body_->getWorldTransform();
    o.setWorldTransform(body * toBt(c.poseOffset_, c.rotOffset_));
    return;
  }
  c.lastPos_ = c.transform().position();
  c.lastRot_ = c.transform().rotation();
  // The character's capsule stays upright whatever its object's rotation.
  Quat rot = c.isCharacter() ? Quat(1, 0, 0, 0) : c.lastRot_;
  Vec3 at = c.lastPos_ + rot * c.poseOffset_;
  o.setWorldTransform(toBt(at, rot));
  o.setInterpolationWorldTransform(o.getWorldTransform());
}

// Undoes attachCollider but leaves the collider in colliders_ and keeps its shape, so the caller
// can attach it again or finish the removal.
void PhysicsWorld::detachCollider(Collider& c) {
  if (c.object_) {
    if (c.object_->getBroadphaseHandle()) world_->removeCollisionObject(c.object_.get());
    c.object_.reset();
    standalone_.erase(std::remove(standalone_.begin(), standalone_.end(), &c), standalone_.end());
  }
  if (Rigidbody* rb = c.attached_) {
    auto& solid = rb->colliders_;
    bool wasSolid = std::find(solid.begin(), solid.end(), &c) != solid.end();
    solid.erase(std::remove(solid.begin(), solid.end(), &c), solid.end());
    rb->triggers_.erase(std::remove(rb->triggers_.begin(), rb->triggers_.end(), &c), rb->triggers_.end());
    c.attached_ = nullptr;
    // The body's shape may still be, or contain, this collider's shape. The rebuild drops that
    // reference before the caller frees or replaces the shape.
    if (wasSolid) rebuildBody(*rb);
  }
  c.childIndex_ = -1;
}

void PhysicsWorld::removeCollider(Collider& c) {
  if (c.world_ != this) return;
  // Take the collider's overlaps out first, leave the world, then report the exits: the
  // callbacks may switch other colliders on or off.
  std::vector<Pair> gone;
  for (const Pair& p : pairs_)
    if (p.a == &c || p.b == &c) gone.push_back(p);
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.a == &c || p.b == &c; }),
               pairs_.end());
  detachCollider(c);
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
  c.world_ = nullptr;
  c.shape_.reset();
  // These exits go out at once rather than through events_. Events still queued for this collider
  // are skipped by dispatchEvents, because its world_ is now null.
  for (const Pair& p : gone) deliver(p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p);
}

void PhysicsWorld::refreshCollider(Collider& c) {
  if (c.world_ != this) return;
  // Switching between solid and trigger, or becoming invalid, is a full exit and entry: exits are
  // reported, and addCollider gives a new id or leaves the collider out. Other changes keep the id
  // and the known pairs, so resizing does not by itself raise an exit and a new enter.
  if (c.isTrigger != c.appliedTrigger_ || !c.problem().empty()) {
    removeCollider(c);
    addCollider(c);
    return;
  }
  detachCollider(c);
  c.appliedCenter_ = c.center;
  c.appliedKey_ = c.shapeKey();
  c.scale_ = c.transform().lossyScale();
  c.shape_ = c.makeShape(glm::abs(c.scale_));
  c.shape_->setUserPointer(&c);
  attachCollider(c);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
  if (rb.world_) return;
  std::string problem = rb.problem();
  if (!problem.empty()) {
    Log::info("Rigidbody on {}: {}; the body is left out", rb.object().path(), problem);
    return;
  }
  rb.world_ = this;
  rb.id_ = nextId_++;
  // Bullet needs a shape when the body is made; the sphere stands in until there is a solid
  // collider and also supplies the inertia of a body that has none.
  rb.placeholder_ = std::make_unique<btSphereShape>(0.05f);
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, rb.placeholder_.get());
  rb.body_ = std::make_unique<btRigidBody>(info);
  rb.body_->setUserPointer(&rb);
  rb.appliedCom_ = rb.centerOfMass;
  rb.lastPos_ = rb.transform().position();
  rb.lastRot_ = rb.transform().rotation();
  // The object's pose shifted by centerOfMass in the object's own axes, as Bullet's origin is the
  // centre of mass.
  btTransform pose = toBt(rb.lastPos_, rb.lastRot_) * btTransform(btQuaternion::getIdentity(), toBt(rb.centerOfMass));
  rb.body_->setWorldTransform(pose);
  rb.body_->setInterpolationWorldTransform(pose);
  rb.appliedKinematic_ = rb.isKinematic;
  bodies_.push_back(&rb);
  // Colliders already in the world as static ones that belong to this body join it.
  for (Collider* c : rb.object().getComponentsInChildren<Collider>()) {
    // Skips colliders that belong to a nearer body further down the hierarchy. body_ and its pose
    // must be ready by now, because attaching rebuilds the body or places a trigger by it.
    if (c->world_ != this || c->attached_ || c->staticOnly() || c->isCharacter() || bodyFor(*c) != &rb) continue;
    detachCollider(*c);
    attachCollider(*c);
  }
  // Needed when no solid collider joined: up to here such a body has not been added to the Bullet
  // world.
  rebuildBody(rb);
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  if (rb.world_ != this) return;
  // Joints and vehicles refer to the Bullet body, so they are released before it goes.
  breakJointsOf(rb);
  for (VehicleController* v : vehicles_)
    if (v->chassisBody() == rb.body_.get()) v->releaseVehicle(*this);
  // A copy, because both lists are cleared below. The colliders are taken off by hand here, since
  // detachCollider would rebuild the dying body once for each solid one.
  std::vector<Collider*> riders = rb.colliders_;
  riders.insert(riders.end(), rb.triggers_.begin(), rb.triggers_.end());
  for (Collider* c : riders) {
    if (c->object_) {
      if (c->object_->getBroadphaseHandle()) world_->removeCollisionObject(c->object_.get());
      c->object_.reset();
      standalone_.erase(std::remove(standalone_.begin(), standalone_.end(), c), standalone_.end());
    }
    c->attached_ = nullptr;
  }
  rb.colliders_.clear();
  rb.triggers_.clear();
  if (rb.body_->isInWorld()) world_->removeRigidBody(rb.body_.get());
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
  // Cleared before the riders are attached again, so that bodyFor no longer offers this body and
  // they come back as static.
  rb.world_ = nullptr;
  // Its colliders stay in the world as static ones where the body left them.
  for (Collider* c : riders) attachCollider(*c);
  rb.body_.reset();
  rb.compound_.reset();
  rb.placeholder_.reset();
}

void PhysicsWorld::rebuildBody(Rigidbody& rb) {
  btRigidBody& b = *rb.body_;
  // The body is out of the world while its shape, mass and tags change; adding it again at the end
  // runs its pairs through PairFilter with the new tags.
  if (b.isInWorld()) world_->removeRigidBody(&b);
  btTransform pose = b.getWorldTransform();
  // Moving the centre of mass must not move the object: the old offset is taken out of the pose
  // and the new one put in, and the collider offsets shift the other way. Going from 0 to y = -0.5
  // lowers Bullet's origin by 0.5 and raises each offset by 0.5.
  if (!sameVec(rb.appliedCom_, rb.centerOfMass)) {
    btTransform objectPose = pose * btTransform(btQuaternion::getIdentity(), toBt(-rb.appliedCom_));
    pose = objectPose * btTransform(btQuaternion::getIdentity(), toBt(rb.centerOfMass));
    for (Collider* c : rb.colliders_) c->poseOffset_ += rb.appliedCom_ - rb.centerOfMass;
    for (Collider* c : rb.triggers_) c->poseOffset_ += rb.appliedCom_ - rb.centerOfMass;
    rb.appliedCom_ = rb.centerOfMass;
  }
  // Shape: the collider's own when there is one at the body's origin, else a compound.
  btCollisionShape* shape = rb.placeholder_.get();
  std::unique_ptr<btCompoundShape> compound;
  const auto& solid = rb.colliders_;
  // A lone collider at the origin without rotation can serve directly, which saves the compound
  // layer. Any offset or turn needs a compound, since a bare shape has no pose of its own.
  if (solid.size() == 1 && glm::length(solid[0]->poseOffset_) < 1e-6f &&
      math::angle(solid[0]->rotOffset_, Quat(1, 0, 0, 0)) < 1e-3f) {
    shape = solid[0]->shape_.get();
    solid[0]->childIndex_ = 0;
  } else if (!solid.empty()) {
    // The bounding tree over the children is requested from nine colliders up.
    compound = std::make_unique<btCompoundShape>(solid.size() > 8, static_cast<int>(solid.size()));
    for (size_t i = 0; i < solid.size(); ++i) {
      // The child index must equal the position in colliders_, because colliderOf looks the
      // collider up by it.
      solid[i]->childIndex_ = static_cast<int>(i);
      compound->addChildShape(toBt(solid[i]->poseOffset_, solid[i]->rotOffset_), solid[i]->shape_.get());
    }
    shape = compound.get();
  }
  b.setCollisionShape(shape);
  // The old compound is freed here, after the body was given its new shape; the other way round
  // the body would briefly point at a freed one.
  rb.compound_ = std::move(compound);

  bool kinematic = rb.isKinematic;
  bool wasKinematic = rb.appliedKinematic_;
  // Bullet treats mass 0 as immovable, which a kinematic body must be for the solver.
  float mass = kinematic ? 0.0f : rb.mass;
  btVector3 inertia(0, 0, 0);
  if (!kinematic) shape->calculateLocalInertia(mass, inertia);
  b.setMassProps(mass, inertia);
  // Must come after setMassProps, which marks a body of mass 0 as static; a kinematic body needs
  // the kinematic flag instead.
  int cf = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) cf |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.setCollisionFlags(cf);
  // Bullet scales velocity by (1 - damping) to the power of the time step, so this form gives a
  // decay of exp(-d * t). A drag of 1 becomes 0.632 and leaves about 37% of the speed after one
  // second.
  auto damping = [](float d) { return std::clamp(1.0f - std::exp(-d), 0.0f, 1.0f); };
  b.setDamping(damping(rb.drag), damping(rb.angularDrag));
  int c = rb.constraints;
  // A factor of 0 on an axis cancels what forces and impulses would change there.
  b.setLinearFactor(btVector3((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1, (c & FreezePositionZ) ? 0 : 1));
  b.setAngularFactor(btVector3((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1, (c & FreezeRotationZ) ? 0 : 1));
  if (!solid.empty()) {
    // A Bullet body has a single friction and a single restitution, so the first solid collider
    // sets them for the whole body.
    b.setFriction(solid[0]->friction);
    b.setRestitution(solid[0]->bounciness);
  }
  if (rb.collisionDetection == CollisionDetection::Continuous) {
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 ext = hi - lo;
    // A body whose thinnest side is 0.4 is swept once it moves more than 0.1 in a step, with a
    // sphere of radius 0.08. The floor of 0.01 keeps flat shapes from getting a threshold of 0,
    // which would turn the sweep off.
    float smallest = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
    b.setCcdMotionThreshold(smallest * 0.25f);
    b.setCcdSweptSphereRadius(smallest * 0.2f);
  } else {
    b.setCcdMotionThreshold(0);
    b.setCcdSweptSphereRadius(0);
  }
  b.setFlags(rb.useGravity ? (b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (b.getFlags() | BT_DISABLE_WORLD_GRAVITY));
  // Velocity from before the switch is dropped, so a body released from kinematic control starts
  // at rest.
  if (kinematic != wasKinematic) {
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
  }
  b.setWorldTransform(pose);
  // The interpolation pose equals the new pose, so the rebuild itself is not taken for motion.
  b.setInterpolationWorldTransform(pose);
  b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  int flags = proxy::kBody | (kinematic ? proxy::kKinematic : proxy::kDynamic) | (solid.empty() ? proxy::kNoCollide : 0);
  b.setUserIndex(flags);
  b.setUserIndex2(rb.object().layer());
  world_->addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Set after adding, because addRigidBody may apply the world's gravity, and after setMassProps,
  // because Bullet stores gravity as a force scaled by the mass.
  b.setGravity(rb.useGravity ? toBt(appliedGravity_) : btVector3(0, 0, 0));
  b.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  b.setDeactivationTime(0);
  // Triggers have their own objects, so their tags must follow when the body changes between
  // kinematic and dynamic.
  for (Collider* t : rb.triggers_) {
    if (!t->object_) continue;
    int tf = proxy::kTrigger | (kinematic ? proxy::kKinematic : proxy::kDynamic);
    t->object_->setUserIndex(tf);
  }
  // Records what was applied; without this applyFieldChanges would rebuild the body in every step.
  rb.appliedMass_ = rb.mass;
  rb.appliedDrag_ = rb.drag;
  rb.appliedAngularDrag_ = rb.angularDrag;
  rb.appliedGravity_ = rb.useGravity;
  rb.appliedKinematic_ = kinematic;
  rb.appliedConstraints_ = rb.constraints;
  rb.appliedDetection_ = rb.collisionDetection;
}

void PhysicsWorld::addVehicle(VehicleController& v) {
  if (std::find(vehicles_.begin(), vehicles_.end(), &v) == vehicles_.end()) vehicles_.push_back(&v);
}

void PhysicsWorld::removeVehicle(VehicleController& v) {
  v.releaseVehicle(*this);
  vehicles_.erase(std::remove(vehicles_.begin(), vehicles_.end(), &v), vehicles_.end());
}

// --- joints ---------------------------------------------------------------------------------

void PhysicsWorld::addJoint(CharacterJoint& j) {
  // This just lists the joint. The constraint is made by formJoints in a later fixedStep, as both
  // bodies may not have entered yet.
  if (j.world_) return;
  j.world_ = this;
  joints_.push_back(&j);
}

void PhysicsWorld::removeJoint(CharacterJoint& j) {
  if (j.world_ != this) return;
  breakJoint(j);
  joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end());
  j.world_ = nullptr;
}

int PhysicsWorld::formedJointCount() const {
  return static_cast<int>(std::count_if(joints_.begin(), joints_.end(), [](const CharacterJoint* j) { return j->formed(); }));
}

void PhysicsWorld::breakJoint(CharacterJoint& j) {
  // The joint stays in joints_, so formJoints makes the constraint anew once both bodies are in
  // the world again.
  if (!j.constraint_) return;
  world_->removeConstraint(j.constraint_.get());
  j.constraint_.reset();
  j.formedWith_[0] = j.formedWith_[1] = nullptr;
}

void PhysicsWorld::breakJointsOf(Rigidbody& rb) {
  for (CharacterJoint* j : joints_)
    if (j->formedWith_[0] == &rb || j->formedWith_[1] == &rb) breakJoint(*j);
}

void PhysicsWorld::formJoints() {
  for (CharacterJoint* j : joints_) {
    if (j->constraint_) continue;
    Rigidbody* self = j->object().getComponent<Rigidbody>();
    Rigidbody* other = j->connectedBody.getOrNull();
    // An incomplete joint is passed over quietly and tried again in the next step.
    if (!self || !other || self == other || self->world_ != this || other->world_ != this) continue;
    btRigidBody& a = *self->body_;
    btRigidBody& b = *other->body_;
    // Both frames sit at the anchor with the axes of this object, so the rest pose is the one
    // the bodies are in now.
    const Vec3 anchorWorld = j->transform().transformPoint(j->anchor);
    // One world frame expressed in each body's own space: the two coincide now, so swing and twist
    // start at zero and the limits count from this pose.
    const btTransform frameWorld = toBt(anchorWorld, j->transform().rotation());
    const btTransform frameA = a.getWorldTransform().inverse() * frameWorld;
    const btTransform frameB = b.getWorldTransform().inverse() * frameWorld;
    auto joint = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    // Negative limits count as 0, which locks that movement.
    const float swing = std::max(0.0f, j->swingLimit) * math::kDeg2Rad;
    joint->setLimit(swing, swing, std::max(0.0f, j->twistLimit) * math::kDeg2Rad);
    // The true switches off collisions between the two joined bodies, which usually overlap at the
    // joint.
    world_->addConstraint(joint.get(), true);
    j->constraint_ = std::move(joint);
    j->formedWith_[0] = self;
    j->formedWith_[1] = other;
  }
}

// --- the step -------------------------------------------------------------------------------

void PhysicsWorld::fixedStep(float step) {
  if (step <= 0) return;
  ++steps_;
  // The order matters: rebuilt bodies and fresh joints must be in place before vehicles prepare
  // and transforms are pushed, and transforms are pulled before events go out, so callbacks see
  // the new poses.
  applyFieldChanges();
  formJoints();
  for (size_t i = 0; i < vehicles_.size(); ++i) vehicles_[i]->prepareStep(*this, step);
  pushTransforms();
  // The raycast vehicles need the finer step to stay calm; plain scenes take one.
  int substeps = vehicles_.empty() ? 1 : 2;
  // With a vehicle, a step of 0.02 s runs as two of 0.01 s; without one it runs whole.
  world_->stepSimulation(step, substeps, step / static_cast<float>(substeps));
  pullTransforms();
  for (size_t i = 0; i < vehicles_.size(); ++i) vehicles_[i]->afterStep(*this, step);
  gatherPairs();
  diffPairs();
  dispatchEvents();
}

void PhysicsWorld::applyFieldChanges() {
  Vec3 g = Physics::gravity();
  if (!sameVec(g, appliedGravity_)) {
    appliedGravity_ = g;
    world_->setGravity(toBt(g));
    // Bullet's setGravity reaches just the active bodies, so it is set on each body here and a
    // sleeping one has the new value when it wakes.
    for (Rigidbody* rb : bodies_)
      if (rb->useGravity) rb->body_->setGravity(toBt(g));
  }
  // A new layer matrix: every object goes through the broadphase filter again.
  bool refilter = Physics::layerMatrixVersion() != appliedMatrix_;
  appliedMatrix_ = Physics::layerMatrixVersion();
  for (size_t i = 0; i < standalone_.size(); ++i) {
    Collider& c = *standalone_[i];
    btCollisionObject* o = c.object_.get();
    // After a matrix change every object is removed and added again; otherwise just those whose
    // object changed layer.
    if (!refilter && o->getUserIndex2() == c.object().layer()) continue;
    world_->removeCollisionObject(o);
    o->setUserIndex2(c.object().layer());
    world_->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& rb = *bodies_[i];
    if (refilter || rb.body_->getUserIndex2() != rb.object().layer() || rb.mass != rb.appliedMass_ || rb.drag != rb.appliedDrag_ || rb.angularDrag != rb.appliedAngularDrag_ ||
        rb.useGravity != rb.appliedGravity_ || rb.isKinematic != rb.appliedKinematic_ ||
        rb.constraints != rb.appliedConstraints_ || rb.collisionDetection != rb.appliedDetection_ ||
        !sameVec(rb.centerOfMass, rb.appliedCom_)) {
      // Invalid values are overwritten with the last applied ones, in the component's own fields
      // too, so the same message does not repeat in each step.
      if (!rb.problem().empty()) {
        Log::info("Rigidbody on {}: {}; the body keeps its last good values", rb.object().path(), rb.problem());
        rb.mass = rb.appliedMass_;
        rb.drag = rb.appliedDrag_;
        rb.angularDrag = rb.appliedAngularDrag_;
        rb.centerOfMass = rb.appliedCom_;
      }
      rebuildBody(rb);
    }
  }
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    Vec4 key = c.shapeKey();
    if (c.isTrigger != c.appliedTrigger_ || !sameVec(c.center, c.appliedCenter_) || key != c.appliedKey_) {
      refreshCollider(c);
      // The loop's ++i wraps this to 0. The restart comes to an end because refreshCollider either
      // stores the new values as applied or takes the collider out.
      i = static_cast<size_t>(-1);  // the list changed order; start again (only on changes)
    }
  }
}

void PhysicsWorld::pushTransforms() {
  for (Rigidbody* rb : bodies_) {
    btRigidBody& b = *rb->body_;
    btTransform com(btQuaternion::getIdentity(), toBt(rb->appliedCom_));
    if (rb->hasMoveTarget_) {
      // A move target is used once and takes precedence over a change of the transform in the same
      // step.
      rb->hasMoveTarget_ = false;
      btTransform to = toBt(rb->movePos_, rb->moveRot_) * com;
      b.setWorldTransform(to);
      // Kinematic bodies keep the old interpolation pose, so Bullet gives them the velocity of the move.
      if (!rb->isKinematic) {
        // For a dynamic body both poses are set, so the jump adds no velocity; a sleeping body is
        // woken so that it reacts at its new place.
        b.setInterpolationWorldTransform(to);
        b.activate(true);
      }
    } else {
      const Transform& t = rb->transform();
      Vec3 p = worldPosition(t);
      Quat q = worldRotation(t);
      // lastPos_ and lastRot_ hold what the physics last wrote or took over, so a difference means
      // that the game moved the object.
      if (!sameVec(p, rb->lastPos_) || !sameQuat(q, rb->lastRot_)) {
        btTransform to = toBt(p, q) * com;
        b.setWorldTransform(to);
        if (!rb->isKinematic) {
          b.setInterpolationWorldTransform(to);
          b.activate(true);
        }
        rb->lastPos_ = p;
        rb->lastRot_ = q;
      }
    }
    // Kept for enter events: after the step the solver has already changed the velocity of a body
    // that hit something.
    rb->preStepVelocity_ = toVec(b.getLinearVelocity());
  }
  for (Collider* c : standalone_) {
    // Placed in each step whether or not the body moved; Bullet refreshes their bounds because
    // these objects stay awake.
    if (c->attached_) {
      placeStatic(*c);
      continue;
    }
    if (c->isCharacter()) {
      static_cast<CharacterController*>(c)->syncFromTransform();
      continue;
    }
    const Transform& t = c->transform();
    Vec3 p = worldPosition(t);
    Quat q = worldRotation(t);
    if (!sameVec(p, c->lastPos_) || !sameQuat(q, c->lastRot_)) {
      placeStatic(*c);
      // Sleeping static objects are left out of Bullet's bounds update, so without this call the
      // broadphase would still look for the collider in its old place.
      world_->updateSingleAabb(c->object_.get());
    }
  }
}

void PhysicsWorld::pullTransforms() {
  for (Rigidbody* rb : bodies_) {
    btRigidBody& b = *rb->body_;
    // A sleeping body has not moved, so its transform is left alone.
    if (!rb->isKinematic && !b.isActive()) continue;
    // Takes the centre of mass back out, because the transform describes the object's origin and
    // not Bullet's.
    btTransform pose = b.getWorldTransform() * btTransform(btQuaternion::getIdentity(), toBt(-rb->appliedCom_));
    Vec3 p = toVec(pose.getOrigin());
    Quat q = toQuat(pose.getRotation());
    if (rb->isKinematic && sameVec(p, rb->lastPos_)) continue;
    Transform& t = rb->transform();
    if (t.parent()) {
      t.setPositionAndRotation(p, q);
      // Read back rather than copied from p: converting through the parent can change the last
      // bits, and pushTransforms would take that for a move by the game.
      rb->lastPos_ = t.position();
      rb->lastRot_ = t.rotation();
    } else {
      t.setLocalPosition(p);
      t.setLocalRotation(q);
      rb->lastPos_ = t.localPosition();
      rb->lastRot_ = t.localRotation();
    }
  }
}

// --- contacts and events --------------------------------------------------------------------

void PhysicsWorld::gatherPairs() {
  next_.clear();
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    bool trigger = ((o0->getUserIndex() | o1->getUserIndex()) & proxy::kTrigger) != 0;
    // The same rule as in pairAllowed: a solid contact without a simulated body raises no event.
    if (!trigger && !((o0->getUserIndex() | o1->getUserIndex()) & proxy::kDynamic)) continue;
    float touch = trigger ? kTriggerTouch : kCollisionTouch;
    int first = -1;
    for (int j = 0; j < count; ++j)
      if (m->getContactPoint(j).getDistance() < touch) {
        first = j;
        break;
      }
    if (first < 0) continue;
    const btManifoldPoint& fp = m->getContactPoint(first);
    Collider* c0 = colliderOf(o0, fp.m_index0);
    Collider* c1 = colliderOf(o1, fp.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    // The collider with the lower id is a, whichever order Bullet used, so a pair has the same key
    // in every step.
    bool zeroIsA = c0->id_ < c1->id_;
    Pair p;
    p.a = zeroIsA ? c0 : c1;
    p.b = zeroIsA ? c1 : c0;
    p.idA = p.a->id_;
    p.idB = p.b->id_;
    // The lower id fills the upper 32 bits: ids 3 and 7 give 3 * 2^32 + 7. Sorting by key
    // therefore sorts by a and then by b.
    p.key = (static_cast<uint64_t>(p.idA) << 32) | p.idB;
    p.trigger = trigger;
    btVector3 impulse(0, 0, 0);
    for (int j = first; j < count && p.contactCount < Collision::kMaxContacts; ++j) {
      const btManifoldPoint& cp = m->getContactPoint(j);
      if (cp.getDistance() >= touch) continue;
      ContactPoint& out = p.contacts[p.contactCount++];
      out.point = toVec((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal points from body 1 toward body 0; ours points toward the receiver (a).
      out.normal = toVec(zeroIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
      out.separation = cp.getDistance();
      // Bullet's normal points toward body 0, so the sum is the impulse on body 0; it is negated
      // below when a is body 1.
      impulse += cp.m_normalWorldOnB * cp.getAppliedImpulse();
    }
    p.impulseOnA = toVec(zeroIsA ? impulse : -impulse);
    next_.push_back(p);
  }
  auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
  // Bullet keeps its manifolds in a stable order, so this is usually sorted already.
  if (!std::is_sorted(next_.begin(), next_.end(), byKey)) std::sort(next_.begin(), next_.end(), byKey);
  // Several manifolds (mesh parts) can join the same two colliders: keep one pair.
  size_t w = 0;
  // Equal keys are neighbours after sorting. r reads and w marks the end of the kept part: keys 5,
  // 5, 9 end as 5, 9 with w = 2. Contacts are appended up to the limit, while the impulses are
  // added in full.
  for (size_t r = 0; r < next_.size(); ++r) {
    if (w > 0 && next_[w - 1].key == next_[r].key) {
      Pair& keep = next_[w - 1];
      for (int j = 0; j < next_[r].contactCount && keep.contactCount < Collision::kMaxContacts; ++j)
        keep.contacts[keep.contactCount++] = next_[r].contacts[j];
      keep.impulseOnA += next_[r].impulseOnA;
      continue;
    }
    if (w != r) next_[w] = next_[r];
    ++w;
  }
  next_.resize(w);
}

void PhysicsWorld::diffPairs() {
  events_.clear();
  size_t i = 0, j = 0;
  // Walks two lists sorted by key side by side. With 5 and 9 in pairs_ and 9 and 12 in next_ it
  // yields exit 5, stay 9 and enter 12. Both must stay sorted and free of duplicates for this to
  // hold.
  while (i < pairs_.size() || j < next_.size()) {
    if (j == next_.size() || (i < pairs_.size() && pairs_[i].key < next_[j].key)) {
      events_.push_back({pairs_[i].trigger ? EventKind::TriggerExit : EventKind::CollisionExit, pairs_[i]});
      ++i;
    } else if (i == pairs_.size() || next_[j].key < pairs_[i].key) {
      events_.push_back({next_[j].trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, next_[j]});
      ++j;
    } else {
      // A stay carries the contacts of this step; an exit has just the old pair to report.
      events_.push_back({next_[j].trigger ? EventKind::TriggerStay : EventKind::CollisionStay, next_[j]});
      ++i;
      ++j;
    }
  }
  // The current pairs become the reference for the next step and the old storage is reused.
  // events_ holds copies, so a callback that removes a collider can edit pairs_ during the
  // dispatch.
  pairs_.swap(next_);
}

void PhysicsWorld::dispatchEvents() {
  dispatching_ = true;
  for (size_t i = 0; i < events_.size(); ++i) {
    // The ids are compared as well as the world, because a collider taken out and put back is in
    // the world again under a new id and this event belongs to its former stay.
    const Pair& p = events_[i].pair;
    // A callback may have taken either collider out of the world since the pair was found.
    if (p.a->world_ != this || p.a->id_ != p.idA || p.b->world_ != this || p.b->id_ != p.idB) continue;
    deliver(events_[i].kind, p);
  }
  dispatching_ = false;
}

Vec3 PhysicsWorld::bodyVelocityForEnter(const Collider& c) const {
  Rigidbody* rb = c.attached_;
  if (!rb || !rb->body_) return Vec3(0);
  // A body that hit a wall at 10 units/s may be almost at rest by now; the stored velocity still
  // reports the 10.
  return rb->isKinematic ? rb->velocity() : rb->preStepVelocity_;
}

Vec3 PhysicsWorld::bodyVelocityNow(const Collider& c) const {
  Rigidbody* rb = c.attached_;
  return rb ? rb->velocity() : Vec3(0);
}

void PhysicsWorld::deliver(EventKind kind, const Pair& p) {
  // Contacts are stored from a's point of view; the last argument tells deliverTo to turn normals
  // and impulse round for b.
  deliverTo(kind, *p.a, *p.b, p, true);
  deliverTo(kind, *p.b, *p.a, p, false);
}

namespace {
template <typename F>
void eachReceiver(Collider& self, const char* method, F&& call) {
  // The collider's own object hears first, then the body's object if it is a different one, so a
  // single shared object is not told twice.
  SceneObject* first = &self.object();
  SceneObject* second = self.attachedRigidbody() ? &self.attachedRigidbody()->object() : nullptr;
  if (second == first) second = nullptr;
  for (SceneObject* o : {first, second}) {
    if (!o) continue;
    const auto& comps = o->components();
    // Goes by index and reads the size each time, since a callback may add components and
    // invalidate iterators. Whether a component is enabled is checked right before its call for
    // the same reason.
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (c->isActiveAndEnabled()) Scene::guarded(*c, method, [&] { call(*c); });
    }
  }
}
}  // namespace

void PhysicsWorld::deliverTo(EventKind kind, Collider& self, Collider& other, const Pair& p, bool selfIsA) {
  switch (kind) {
    case EventKind::TriggerEnter:
      eachReceiver(self, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(other); });
      return;
    case EventKind::TriggerStay:
      eachReceiver(self, "OnTriggerStay", [&](Component& c) { c.OnTriggerStay(other); });
      return;
    case EventKind::TriggerExit:
      eachReceiver(self, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(other); });
      return;
    default:
      break;
  }
  // Trigger kinds have returned above; from here on the event is a collision and gets the full
  // record.
  Collision col;
  col.collider = &other;
  col.rigidbody = other.attachedRigidbody();
  col.object = col.rigidbody ? &col.rigidbody->object() : &other.object();
  bool enter = kind == EventKind::CollisionEnter;
  Vec3 vSelf = enter ? bodyVelocityForEnter(self) : bodyVelocityNow(self);
  Vec3 vOther = enter ? bodyVelocityForEnter(other) : bodyVelocityNow(other);
  // Velocity of the other as seen from the receiver: if the receiver moves at 5 toward a static
  // wall, it reads 5 in the opposite direction. A collider without a body counts as standing
  // still.
  col.relativeVelocity = vOther - vSelf;
  // An exit has no touching points any more, so its contact count and impulse keep their defaults.
  if (kind != EventKind::CollisionExit) {
    col.contactCount = p.contactCount;
    for (int i = 0; i < p.contactCount; ++i) {
      col.contacts[static_cast<size_t>(i)] = p.contacts[i];
      if (!selfIsA) col.contacts[static_cast<size_t>(i)].normal = -p.contacts[i].normal;
    }
    col.impulse = selfIsA ? p.impulseOnA : -p.impulseOnA;
  }
  if (kind == EventKind::CollisionEnter)
    eachReceiver(self, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(col); });
  else if (kind == EventKind::CollisionStay)
    eachReceiver(self, "OnCollisionStay", [&](Component& c) { c.OnCollisionStay(col); });
  else
    eachReceiver(self, "OnCollisionExit", [&](Component& c) { c.OnCollisionExit(col); });
}

void PhysicsWorld::deliverControllerHit(CharacterController& controller, const ControllerColliderHit& hit) {
  const auto& comps = controller.object().components();
  // Just the components on the controller's own object are told, with the same index loop as in
  // eachReceiver because a handler may change the list.
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->isActiveAndEnabled())
      Scene::guarded(*c, "OnControllerColliderHit", [&] { c->OnControllerColliderHit(hit); });
  }
}

// --- ray casts ------------------------------------------------------------------------------

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& outHit,
                           uint32_t layerMask, bool hitTriggers) const {
  float len = glm::length(direction);
  // The negated comparisons also reject NaN, which a plain len <= 1e-9f would let through. Summing
  // the origin's parts tests all three at once, as one infinite or NaN part spoils the sum.
  if (!(len > 1e-9f) || !(maxDistance > 0) || !std::isfinite(origin.x + origin.y + origin.z)) return false;
  // The cap keeps the end point finite when the caller passes infinity as the distance.
  float reach = std::min(maxDistance, 1e7f);
  btVector3 from = toBt(origin), to = toBt(origin + direction / len * reach);
  RayFilter filter{layerMask, hitTriggers, nullptr};
  RayHit hit;
  if (!castNearest(*world_, from, to, filter, hit)) return false;
  outHit.point = toVec(from.lerp(to, hit.fraction));
  outHit.normal = toVec(hit.normal);
  // The ray is exactly reach long, because the direction was normalised: a fraction of 0.25 on a
  // reach of 100 is a distance of 25.
  outHit.distance = hit.fraction * reach;
  outHit.collider = hit.collider;
  outHit.rigidbody = hit.collider->attachedRigidbody();
  outHit.object = outHit.rigidbody ? &outHit.rigidbody->object() : &hit.collider->object();
  return true;
}

int PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                             std::vector<RaycastHit>& outHits, uint32_t layerMask, bool hitTriggers) const {
  outHits.clear();
  float len = glm::length(direction);
  if (!(len > 1e-9f) || !(maxDistance > 0) || !std::isfinite(origin.x + origin.y + origin.z)) return 0;
  float reach = std::min(maxDistance, 1e7f);
  btVector3 from = toBt(origin), to = toBt(origin + direction / len * reach);
  RayFilter filter{layerMask, hitTriggers, nullptr};
  // The scratch list belongs to the world and keeps its memory between calls, so two of these
  // queries must not run on one world at the same time, although the method is const.
  rayScratch_.clear();
  castAll(*world_, from, to, filter, rayScratch_);
  for (const RayHit& h : rayScratch_) {
    RaycastHit out;
    out.point = toVec(from.lerp(to, h.fraction));
    out.normal = toVec(h.normal);
    out.distance = h.fraction * reach;
    out.collider = h.collider;
    out.rigidbody = h.collider->attachedRigidbody();
    out.object = out.rigidbody ? &out.rigidbody->object() : &h.collider->object();
    outHits.push_back(out);
  }
  // Sorted here, so callers get the nearest hit first whatever order castAll collected them in.
  std::sort(outHits.begin(), outHits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(outHits.size());
}

}  // namespace shift::platform

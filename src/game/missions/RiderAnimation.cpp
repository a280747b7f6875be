/*
 * Runs the rider's crash cycle on the physics step. Start records the poses, then FixedUpdate
 * casts a ray and either throws the rider off or, once the timer reads 0, puts him back and picks
 * a clip. The ragdoll's active flag is the record of whether he is off the bike. Start has to run
 * first, since putBack and poseRagdoll replay what it stored.
 */
#include "game/missions/RiderAnimation.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/MotorcycleController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"

namespace shift::game {

using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

namespace {

bool within(const SceneObject& o, const SceneObject& root) { return o.transform().isChildOf(root.transform()); }

// Parents come before their children. The starting transform itself is left out, so poseRagdoll
// places the ragdoll's root separately.
void collectDescendants(const platform::Transform& t, std::vector<platform::Transform*>& out) {
  for (platform::Transform* child : t.children()) {
    out.push_back(child);
    collectDescendants(*child, out);
  }
}

}  // namespace

void RiderAnimation::Start() {
  SceneObject& rider = *player;
  myPosition = rider.transform().localPosition();
  myRotation = rider.transform().localRotation();
  takeController();

  // Where the ragdoll lies against the riding model, so it can be laid there at every crash.
  SceneObject& ragdoll = *playerRoot;
  // Undoing the rider's turn expresses the ragdoll's pose relative to him, and poseRagdoll
  // multiplies it back. With an unturned rider at (10, 0, 0) and the ragdoll at (10, 1, 0) the
  // offset is (0, 1, 0); a crash at (50, 0, 0) then lays it at (50, 1, 0).
  const Quat riderTurn = rider.transform().rotation();
  ragdollTurn_ = glm::inverse(riderTurn) * ragdoll.transform().rotation();
  ragdollOffset_ = glm::inverse(riderTurn) * (ragdoll.transform().position() - rider.transform().position());
  limbs_.clear();
  std::vector<platform::Transform*> parts;
  collectDescendants(ragdoll.transform(), parts);
  for (platform::Transform* t : parts)
    limbs_.push_back({platform::Ref<SceneObject>(&t->object()), t->localPosition(), t->localRotation()});
  ragdoll.setActive(false);
  hits_.reserve(8);
}

bool RiderAnimation::thrownOff() const {
  const SceneObject* ragdoll = playerRoot.getOrNull();
  return ragdoll && ragdoll->activeSelf();
}

platform::MotorcycleController& RiderAnimation::rootController() {
  // The bike is a root object in every scene; nested under a level's root it is the nearest one above.
  SceneObject& root = transform().root().object();
  // A controller on the root wins over a nearer one; the parent search is only the fallback.
  if (auto* c = root.getComponent<platform::MotorcycleController>()) return *c;
  if (auto* c = object().getComponentInParent<platform::MotorcycleController>()) return *c;
  throw platform::MissingReference(object().path() + " has no MotorcycleController above it");
}

// Three separate tests, because a thrown rider is detached and no longer counts as part of the
// bike.
bool RiderAnimation::ownsHit(const SceneObject& hit) const {
  if (within(hit, object())) return true;
  if (const SceneObject* rider = player.getOrNull(); rider && within(hit, *rider)) return true;
  if (const SceneObject* ragdoll = playerRoot.getOrNull(); ragdoll && within(hit, *ragdoll)) return true;
  return false;
}

bool RiderAnimation::crashAhead(const Vec3& direction) {
  // All hits are gathered, not just the nearest, so a part of the bike in front cannot mask an
  // obstacle behind it.
  platform::Physics::raycastAll(eventPoint->transform().position(), direction, kCrashReach, hits_);
  for (const platform::RaycastHit& hit : hits_)
    if (hit.object && !ownsHit(*hit.object)) return true;
  return false;
}

void RiderAnimation::FixedUpdate() {
  // Stops exactly at 0, which the equality test below relies on. A RestTime of 5 lasts about 5 /
  // 0.02 = 250 steps.
  timer = platform::math::moveTowards(timer, 0, kTimerStep);

  platform::MotorcycleController& rootBike = rootController();
  const platform::Transform& from = eventPoint->transform();
  const Vec3 direction = rootBike.grounded() ? from.forward() : from.transformDirection(Vec3(0, -0.25f, 1));
  if (crashAhead(direction) && ownController().speedKmh() > kCrashKmh) {
    SceneObject& rider = *player;
    // Detaching clears the parent, so later crash steps of the same fall skip this block and the
    // sounds play once.
    if (rider.transform().parent()) {
      rider.require<platform::AudioSource>().Play();
      hardcrash->require<platform::AudioSource>().Play();
      rider.transform().setParent(nullptr, true);
    }
    if (writesCrashFlag()) rootBike.crash = true;
    rider.require<platform::Animation>().setEnabled(false);
    throwOff();
    playerRoot->require<platform::Rigidbody>().addRelativeForce(Vec3(0, 0, kPush));
    // Restarted by every step that still meets the crash test, so the rest counts from the last
    // such step. Being nonzero, it also keeps putBack from undoing the throw at once.
    timer = RestTime;
  }

  // Also runs on each ordinary riding step, holding the rider in his start pose. It comes before
  // the thrownOff test so that riding clips resume in the step the rest ends.
  if (timer == 0) putBack();
  if (thrownOff()) return;

  const std::string* clip =
      chooseClip(ownController().speedKmh(), ownController().gear(), ownController().grounded(),
                 platform::Input::getAxis("Horizontal"));
  if (!clip) {
    lastClip_.clear();
    return;
  }
  lastClip_ = *clip;
  player->require<platform::Animation>().CrossFade(*clip, 0.5f);
}

void RiderAnimation::throwOff() {
  SceneObject& ragdoll = *playerRoot;
  // Only the switch from inactive to active poses the ragdoll and gives it the bike's speed;
  // repeating that on later crash steps would pull a flying body back to the rider.
  const bool fresh = !ragdoll.activeSelf();
  if (fresh) poseRagdoll();
  ragdoll.setActive(true);
  // The rider leaves the bike at the bike's speed; the push comes on top.
  if (fresh) {
    if (const auto* bikeBody = getComponent<platform::Rigidbody>()) {
      const Vec3 v = bikeBody->velocity();
      for (platform::Rigidbody* part : ragdoll.getComponentsInChildren<platform::Rigidbody>()) part->setVelocity(v);
    }
  }
  // Our rider is not a skinned body: the ragdoll has parts of its own, so the riding model's hide.
  // They are gathered here, not before the first frame: a model built when first shown has none then.
  if (!partsHidden_) {
    riderParts_.clear();
    // Only renderers enabled now are remembered, so putBack does not reveal parts that were
    // already hidden. The partsHidden_ guard keeps a repeated call from emptying this list.
    for (platform::MeshRenderer* r : player->getComponentsInChildren<platform::MeshRenderer>()) {
      if (!r->enabled()) continue;
      r->setEnabled(false);
      riderParts_.emplace_back(r);
    }
    partsHidden_ = true;
  }
}

void RiderAnimation::poseRagdoll() {
  const platform::Transform& rider = player->transform();
  SceneObject& ragdoll = *playerRoot;
  const Quat riderTurn = rider.rotation();
  ragdoll.transform().setPositionAndRotation(rider.position() + riderTurn * ragdollOffset_, riderTurn * ragdollTurn_);
  for (LimbPose& l : limbs_) {
    if (SceneObject* limb = l.limb.getOrNull()) {
      limb->transform().setLocalPosition(l.position);
      limb->transform().setLocalRotation(l.rotation);
    }
  }
}

void RiderAnimation::putBack() {
  SceneObject& rider = *player;
  rider.require<platform::Animation>().setEnabled(true);
  playerRoot->setActive(false);
  // Reattached before the pose is written, because myPosition and myRotation are local to the
  // parent.
  if (rider.transform().parent() != &transform()) rider.transform().setParent(&transform(), true);
  rider.transform().setLocalPosition(myPosition);
  rider.transform().setLocalRotation(myRotation);
  if (writesCrashFlag()) rootController().crash = false;
  if (partsHidden_) {
    for (auto& part : riderParts_)
      if (platform::MeshRenderer* r = part.getOrNull()) r->setEnabled(true);
    partsHidden_ = false;
  }
}

}  // namespace shift::game

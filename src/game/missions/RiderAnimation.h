#pragma once
// RiderAnimation: what the two rider behaviours (MotorAnimation on the keyboard-ridden
// motorcycle, MyMotorAnimation on the one the on-screen controls ride) share; not placed in
// scenes by itself. Every physics step it counts the rest time down, casts the crash ray from
// eventPoint (forward on the ground, forward and a little down in the air) and, when it meets
// something within 1 unit above 50 km/h, throws the rider off: the riding model is detached and
// its parts hidden, the ragdoll is put where the rider sat, switched on at the bike's speed and
// pushed forward, and
// the two crash sounds play on the first crash step. When the rest time is over the rider is
// back on the bike in his start pose. Otherwise it cross-fades the riding clip the bike asks for.
//
// The crash ray passes through the motorcycle, the riding model and the ragdoll themselves, so
// a rider never crashes into his own bike or his own thrown body.
//
// Scene layout it counts on: the motorcycle's object carries the controller and this behaviour;
// `player` (a child of it) carries the Animation and an AudioSource; `playerRoot` carries a
// Rigidbody, with the ragdoll's other jointed bodies as its children; `hardcrash` carries an
// AudioSource. The ragdoll sits at the rider's place when the scene starts (it is moved back
// there, limbs and all, every time it is switched on).
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Object.h"

namespace shift::platform {
template <typename T>
class ClassBuilder;
class MeshRenderer;
class MotorcycleController;
}  // namespace shift::platform

namespace shift::game {

class RiderAnimation : public platform::Behaviour {
 public:
  // The six riding clips, by clip name.
  class Animations {
   public:
    std::string stand, ride, right, left, back, jump;
  };

  platform::Ref<platform::SceneObject> player;      // the riding model
  platform::Ref<platform::SceneObject> playerRoot;  // the ragdoll's root body
  platform::Ref<platform::SceneObject> eventPoint;  // where the crash ray starts
  platform::Ref<platform::SceneObject> hardcrash;   // the crash sound's source
  Animations animations;
  platform::Vec3 myPosition{0};                     // the riding model's start pose on the bike
  platform::Quat myRotation{1, 0, 0, 0};
  float timer = 0;                                  // rest time left; 0 while riding
  float RestTime = 5;                               // seconds off the bike after a crash

  static constexpr float kCrashKmh = 50;      // a hit above this speed throws the rider off
  static constexpr float kCrashReach = 1;     // units ahead of eventPoint
  static constexpr float kTimerStep = 0.02f;  // rest time counted per physics step
  static constexpr float kPush = 5000;        // N along the ragdoll's forward axis

  // The start pose, the controller, the ragdoll's pose; switches the ragdoll off.
  void Start() override;
  // Rest time, crash test, putting the rider back, then the clip.
  void FixedUpdate() override;

  // True while the rider is off the bike.
  bool thrownOff() const;
  // The clip name the last step cross-faded to (empty when it kept the playing one).
  const std::string& lastClip() const { return lastClip_; }

  // Register the shared fields on a derived class, in declaration order: the fields before
  // the controller, then (after the class registers its bikeScript) the ones after it.
  template <typename C>
  static void registerShared(platform::ClassBuilder<C>& r);
  template <typename C>
  static void registerSharedTail(platform::ClassBuilder<C>& r);

 protected:
  // The controller on this object (taken before the first frame).
  virtual platform::MotorcycleController& ownController() = 0;
  virtual void takeController() = 0;
  // Whether the crash flag of the hierarchy root's controller follows the rider.
  virtual bool writesCrashFlag() const = 0;
  // The clip for speed s, gear, ground contact and steering h; nullptr keeps the playing one.
  virtual const std::string* chooseClip(float s, int gear, bool grounded, float h) const = 0;


 private:
  platform::MotorcycleController& rootController();
  bool crashAhead(const platform::Vec3& direction);
  void throwOff();
  void putBack();
  void poseRagdoll();
  bool ownsHit(const platform::SceneObject& hit) const;

  struct LimbPose {
    platform::Ref<platform::SceneObject> limb;
    platform::Vec3 position;
    platform::Quat rotation;
  };
  platform::Vec3 ragdollOffset_{0};  // the ragdoll's pose in the riding model's space
  platform::Quat ragdollTurn_{1, 0, 0, 0};
  std::vector<LimbPose> limbs_;
  std::vector<platform::Ref<platform::MeshRenderer>> riderParts_;
  std::vector<platform::RaycastHit> hits_;  // reused every step
  bool partsHidden_ = false;
  std::string lastClip_;
};

}  // namespace shift::game

#include "game/missions/RiderAnimationFields.inl"

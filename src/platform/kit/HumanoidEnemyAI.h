#pragma once
// HumanoidEnemyAI: a melee enemy on foot. Its decision loop runs every frame while the
// component is enabled: first the target update (sense the nearest living object tagged
// `targetTag` within `sensingRadius`, keep it until it gets beyond `loseRadius`), then
// one step of the current state:
//   Idle   - stand; a target makes it Chase
//   Chase  - walk to the target on the ground with the character controller
//   Attack - within `attackDistance`: face the target and strike every `attackInterval`
//   Dead   - health at 0 or less: stop, play the death animation, and at its end
//            (`deathAnimationLength` seconds) remove this AI component and switch the body's
//            character controller off, so the fallen body blocks no one.
//
// The target update starts with a hook point: OnTargetUpdate() (by default the
// process-wide `targetUpdateHook`, when set). A hook that returns true has handled the
// update and the AI's own target choice is skipped. The hook may read currentHealth, set
// the movement destination and clear the current target.
#include <functional>

#include "platform/kit/CharacterBase.h"
#include "platform/kit/MeleeWeapon.h"

namespace shift::platform {

class CharacterController;

class HumanoidEnemyAI : public CharacterBase {
  SHIFT_CLASS(HumanoidEnemyAI, CharacterBase)

 public:
  enum class State { Idle, Chase, Attack, Dead };

  std::string targetTag = "Player";
  float sensingRadius = 10;
  float loseRadius = 15;
  float chaseSpeed = 3;          // units per second on the ground
  float turnSpeed = 360;         // degrees per second
  float attackDistance = 1.5f;
  float attackInterval = 1.2f;   // seconds between strikes
  Ref<MeleeWeapon> weapon;       // strikes with it; empty: hits the target's character directly
  Damage attackDamage;           // the direct hit's record when there is no weapon
  float deathAnimationLength = 2.5f;
  std::string moveParameter = "Speed";     // animator float set to the walking speed ("" none)
  std::string attackTrigger = "Attack";    // animator trigger of each strike ("" none)
  std::string deathState = "Death";        // animator state played on death ("" none)
  Ref<SceneObject> objectivescren;         // an objective screen the game shows when this enemy dies

  Ref<SceneObject> currentTarget;          // what it chases and attacks
  Vec3 destination{0};                     // where it walks to
  State state = State::Idle;

  // The game's hook at the start of every target update; true skips the AI's own choice.
  static std::function<bool(HumanoidEnemyAI&)> targetUpdateHook;

  // Sets the point it walks to (the own position stops it).
  void setDestination(const Vec3& p) { destination = p; }
  // The target update: the hook point, then (unless the hook handled it) the target choice.
  void UpdateTarget();
  // Number of target updates run.
  int targetUpdates() const { return targetUpdates_; }
  // Seconds spent dead (the death animation's clock).
  float deadTime() const { return deadTime_; }

  void Start() override;
  void Update() override;

 protected:
  // The hook point; by default calls targetUpdateHook. Return true to skip the target choice.
  virtual bool OnTargetUpdate();
  // The AI's own target choice.
  virtual void chooseTarget();

 private:
  void stepChase(float dt);
  void stepAttack(float dt);
  void stepDead(float dt);
  void enterDeath();
  void walk(const Vec3& horizontal, float dt);
  void face(const Vec3& point, float dt);
  void animFloat(const std::string& name, float v);
  int targetUpdates_ = 0;
  float attackClock_ = 0;
  float deadTime_ = 0;
  float fallSpeed_ = 0;
};

}  // namespace shift::platform

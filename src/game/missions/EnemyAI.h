#pragma once
// EnemyAI: an enemy robot of the fighting levels. It is held down by a constant fall speed,
// walks straight at the object tagged "PlayerCar" while farther than 10 units, turning toward
// it, and punches from 10 units in (keeping its last punch state once closer than 9). Each
// time its character controller touches the player's robot (tagged "Player") while the saved
// "PlayerHit" is 1 it takes a hit; the DeadSTate-th counted hit kills it for good: a dead robot
// neither moves, turns, falls nor reacts, and stays in its dead pose.
//
// A chase step never carries the robot nearer than punchDistance, however long the frame.
// punchDistance and chaseDistance hold those two thresholds (9 and 10 unless the scene sets them;
// a fight that should come to the player sets them close to arm's length).
//
// A robot with blowDamage above 0 also fights back: once the player stands within blowReach it
// lands a blow every blowInterval seconds (the first after a short wind-up), each costing the
// player's fighting form (the active object tagged "Player") blowDamage points of its health and
// making it flinch. TakePunch is a punch of the player's that struck this robot, whether or not
// their controllers touch.
//
// The robot's object is tagged "Enemy" and carries a character controller and an animator with
// the bools "Punch", "GetHit" and "Dead".
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Animator;
class CharacterController;
}  // namespace shift::platform

namespace shift::game {

class EnemyAI : public platform::Behaviour {
  SHIFT_CLASS(EnemyAI, platform::Behaviour)

 public:
  static constexpr float kGroundPress = -0.5f; // fall speeds, units per second
  static constexpr float kFallSpeed = -12;
  static constexpr float kHitWindow = 0.1f;    // seconds from a registered hit to its count
  static constexpr float kWindUp = 0.6f;       // share of blowInterval before the first blow

  platform::Ref<platform::SceneObject> Player;               // the chase target, the "PlayerCar" object
  float Distance = 0;                                        // to Player, this frame
  float RotationDamping = 4;                                 // turn weight per second
  float Speed = 3;                                           // walking speed, units per second
  platform::Ref<platform::Animator> MyAnimator;              // fetched before the first frame
  platform::Vec3 MoveVector{0};                              // this frame's gravity motion
  int playerHits = 0;                                        // the saved "PlayerHit" read this frame
  int DeadCount = 0;                                         // hits counted so far
  int DeadSTate = 3;                                         // hits that kill
  bool IsDead = false;                                       // one way: once true the robot stops acting
  platform::Ref<platform::CharacterController> myController; // fetched before the first frame
  float punchDistance = 9;                                   // punches from here out...
  float chaseDistance = 10;                                  // ...and chases beyond this
  int blowDamage = 0;                                        // health a blow costs the player; 0: no blows
  float blowReach = 2.6f;                                    // units within which a blow lands
  float blowInterval = 1.4f;                                 // seconds between two blows
  int blowsLanded = 0;                                       // blows that struck the player (read-only)

  void Start() override;
  // Gravity, then the distance to the target, punch and chase.
  void Update() override;
  // A touch of the player's robot during its punch schedules a hit.
  void OnControllerColliderHit(const platform::ControllerColliderHit& hit) override;

  // Delayed, 0.1 s after each registered hit: counts it, kills at DeadSTate, else ends the reaction.
  void DisableGetHit();
  // A punch of the player's struck this robot: the hit reaction, counted 0.1 s later. Dead: nothing.
  void TakePunch();

 private:
  void fightBack();
  float nextBlowAt_ = -1;  // game time of the next blow; -1 while the player is out of reach
};

}  // namespace shift::game

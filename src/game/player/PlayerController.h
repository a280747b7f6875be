#pragma once
// PlayerController: the player's fighting robot. Every frame it hands the joystick's axes to
// the animator as walking speeds (the animation's root motion walks the robot through its
// character controller; this behaviour never moves it), keeps "Jump" set while the jump button
// is held, and on the punch key (H) strikes one of three random punches for 0.1 s, during which
// the saved "PlayerHit" is 1 so the enemies can tell a punch from a touch. When the robot's
// character controller runs into an "Enemy" it plays the hit reaction for 0.1 s, and into the
// "City" a crash sound at most once a second.
//
// A punch also lands on the nearest standing enemy robot within punchReach in front of the robot
// (inside punchCone degrees either side of its heading), touching or not: the struck robot flinches
// and counts the blow, the spark in front of the fist shows for sparkSeconds and the hit sound
// plays. A punch that finds nobody there is a miss: no spark, no sound.
//
// The robot's object is tagged "Player" and carries a character controller, an animator (bools
// "Jump", "Punch1", "Punch2", "Punch3", "GetHit"; floats "Vspeed", "Hspeed") and an audio
// source with the crash sound; its child 0 is the jump effect.
#include <string>
#include <string_view>

#include "platform/scene/Object.h"

namespace shift::platform {
class Animator;
class CharacterController;
}  // namespace shift::platform

namespace shift::game {

class EnemyAI;

class PlayerController : public platform::Behaviour {
  SHIFT_CLASS(PlayerController, platform::Behaviour)

 public:
  static constexpr float kWindow = 0.1f;         // seconds a jump, punch or hit reaction lasts
  static constexpr float kCrashInterval = 1.0f;  // seconds between two crash sounds
  static constexpr int kPunchTypes = 3;
  static constexpr float kSparkSeconds = 0.25f;  // a landed blow's spark shows this long

  platform::Ref<platform::Animator> myAnimator;              // fetched before the first frame
  platform::Ref<platform::SceneObject> JumpExpolsion;        // child 0, hidden before the first frame
  bool IsColiide = false;                                    // the crash sound played less than 1 s ago
  int Punchtype = 0;                                         // the current punch, 0..2
  platform::Ref<platform::SceneObject> Spark;                // a spark effect, hidden before the first frame
  platform::Ref<platform::CharacterController> MyCOntroller; // fetched before the first frame
  float punchReach = 2.4f;                                   // units from the robot to a robot it can strike
  float punchCone = 60;                                      // degrees either side of the heading
  std::string punchHitClip = "hit";                          // played when a blow lands; empty: silent
  int blowsLanded = 0;                                       // punches that struck a robot (read-only)

  // The nearest standing enemy robot a punch from here would strike, or nullptr.
  EnemyAI* punchTarget() const;

  // The animator parameter of a punch type: "Punch1", "Punch2" or "Punch3"; any other type
  // is an index error.
  static std::string_view punchParameter(int punchtype);

  void Start() override;
  // Walking speeds, jump and punch from this frame's input.
  void Update() override;
  // Crash sound on "City", hit reaction on "Enemy".
  void OnControllerColliderHit(const platform::ControllerColliderHit& hit) override;

  // Delayed, 0.1 s after a punch: clears the current punch type's parameter; "PlayerHit" = 0.
  void StopPunch();
  // Delayed, 0.1 s after each frame the jump button was held: "Jump" = false.
  void StopJump();
  // Delayed, 0.1 s after an enemy contact: "GetHit" = false.
  void DisableGetHit();
  // An enemy's blow struck the robot: the hit reaction for 0.1 s and the hit sound.
  void Flinch();
  // Delayed, 1 s after the crash sound: it may play again.
  void FalseCollsion();
  // Animation event: shows the jump effect.
  void Expolsion();
  // Animation event: hides the spark effect.
  void DisableSpark();
};

}  // namespace shift::game

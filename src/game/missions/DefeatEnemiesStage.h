#pragma once
// DefeatEnemiesStage: a mission stage won by putting every enemy robot down. It watches the
// robots placed for the stage and any the spawner sends (found by their tag as they appear), and
//   - counts each robot that goes down (its EnemyAI is dead) once, shows the count in `status`,
//     switches its collider off (a body on the ground blocks nobody) and takes the robot off the
//     transformation's opponent lists (`roster`), so a downed robot no longer turns into a car
//     when the player does;
//   - takes a downed robot away `clearDelay` seconds later (deactivates it), which is also what
//     frees its place under the spawner's cap of live enemies;
//   - switches the spawner off once every placed robot is down, so the reinforcements stop; with
//     `reinforcements` set (0 or more) the goal is finite instead: the spawner is switched off as
//     soon as that many robots were sent, and the count reads "n / N" with N = placed + sent;
//   - with `chaseTargets` set (the characters' roots), points every standing robot at whichever of
//     them is active, each frame: a robot picks the first "PlayerCar" of the scene, which is the
//     wrong one where a level parks a vehicle of its own (the ambulance) ahead of the player;
//   - when every placed robot and every robot sent is down, completes: it hides `conceal`, shows
//     `reveal` (the next stage: the checkpoint's marker and its hint), calls `onComplete` (for
//     whatever else the next stage needs) and sets `done`. Once.
//   - NextStageReached (the next stage's goal zone calls it whenever the player is there) ends the
//     level through `onNextStageReached` (GameControllerMain.Wait2), once, and only after completion:
//     a goal reached before the robots are down does nothing.
//
// The enemies' death completes nothing by itself; this stage is the mission logic that decides.
// Empty `spawner`, `roster` and `status` are allowed: that part is skipped. A destroyed enemy
// counts as gone (neither alive nor down).
#include <string>
#include <vector>

#include "platform/core/List.h"
#include "platform/reflect/Binding.h"
#include "platform/scene/Object.h"

namespace shift::platform {
class Text;
}

namespace shift::game {

class EnemyAI;
class EnemySpawner;
class ShootScript;

class DefeatEnemiesStage : public platform::Behaviour {
  SHIFT_CLASS(DefeatEnemiesStage, platform::Behaviour)

 public:
  platform::List<platform::Ref<EnemyAI>> enemies;          // the robots placed for this stage
  platform::Ref<EnemySpawner> spawner;                      // sends more; off once the placed are down
  std::string enemyTag = "Enemy";                           // how robots the spawner sent are found
  platform::Ref<ShootScript> roster;                        // the opponents swapped on transformation
  platform::List<platform::Ref<platform::SceneObject>> chaseTargets;  // the active one is chased; empty: the robots' own
  float clearDelay = 3;                                     // seconds a downed robot lies; < 0: for good
  platform::List<platform::Ref<platform::SceneObject>> reveal;   // shown on completion
  platform::List<platform::Ref<platform::SceneObject>> conceal;  // hidden on completion
  platform::List<platform::MethodBinding> onComplete;       // called on completion, in order
  platform::List<platform::MethodBinding> onNextStageReached;  // called when the goal is reached after completion
  platform::Ref<platform::Text> status;                     // shows the count of robots down
  std::string statusFormat = "ROBOTS DOWN  {}";             // "{0}" the count, "{1}" the total
  int reinforcements = -1;                                  // robots the spawner sends in all; < 0: open-ended
  int down = 0;                                             // robots put down so far (read-only)
  int alive = 0;                                            // robots standing this frame (read-only)
  bool done = false;                                        // the stage is won (read-only)
  bool reached = false;                                     // the next stage's goal was reached (read-only)
  int sent = 0;                                             // robots the spawner sent so far (read-only)

  // Robots to put down in all: placed + reinforcements; -1 while the goal is open-ended.
  int total() const;

  // Starts watching the placed robots.
  void Start() override;
  // Picks up new robots, counts the downed, clears bodies, stops the spawner, completes.
  void Update() override;
  // The next stage's goal was reached: after completion, calls onNextStageReached once.
  void NextStageReached();

 private:
  struct Watched {
    platform::Ref<EnemyAI> ai;
    float downAt = -1;   // game time it went down, -1 while standing
    bool cleared = false;
  };
  void watch(EnemyAI& ai);
  void pickUpNewcomers();
  void aim();
  void wentDown(platform::SceneObject& robot);
  void complete();
  void showStatus();
  std::vector<Watched> watched_;
  int shownTotal_ = -1;  // the total the status shows
};

}  // namespace shift::game

#pragma once
// EnemySpawner: keeps enemies coming. Every `timeSpawn` seconds of game time, while fewer than
// `enemyCount` active objects carry `Tag`, it places a copy of one of its templates (picked at
// random in advance) at a random whole-unit point of the square around itself, with no
// rotation. At most one enemy a frame; the first `timeSpawn` seconds after the spawner starts.
//
// While `Enabled` is off nothing happens and the clock is not moved on, so turning it back on
// after more than `timeSpawn` seconds places the next enemy in the first frame. The templates
// must carry `Tag` for the live count to limit the spawning. With no templates the spawn step
// fails at the copy (logged) once per interval.
#include <string>

#include "platform/core/List.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::game {

class EnemySpawner : public platform::Behaviour {
  SHIFT_CLASS(EnemySpawner, platform::Behaviour)

 public:
  bool Enabled = true;                            // spawning on or off
  platform::List<platform::TemplateRef> Objectman; // the enemy templates to choose from
  float timeSpawn = 3;                            // seconds between spawns
  int enemyCount = 10;                            // spawning pauses at this many live enemies
  int radius = 10;                                // half-width of the square spawn area, whole units
  std::string Tag = "Enemy";                      // the tag that counts as a live enemy
  float timetemp = 0;                             // game time of the last spawn (or of the start)
  int indexSpawn = 0;                             // the template to place next

  // Picks the first template and starts the clock.
  void Start() override;
  // One spawn step when due (see above).
  void Update() override;
};

}  // namespace shift::game

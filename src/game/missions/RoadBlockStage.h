#pragma once
// RoadBlockStage: the courier's stage of shooting the road blocks out of the way. The blocks are
// damageable targets (TargetDamageController) that never break by themselves; this stage
//   - puts them on the road when it starts (they wait inactive in the scene, out of every other
//     level's way);
//   - breaks each block once its health is at or below 0: leaves a copy of breakEffect where
//     it stood (when one is set) and takes the block off the road, once;
//   - shows how many are left in `status` (when set);
//   - when the last one is down shows `reveal` and sets `done`, once.
// A destroyed block counts as broken. Weapons find a block on the root of what they hit, so
// the blocks are root objects of the scene.
#include <string>
#include <vector>

#include "platform/core/List.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::platform {
class Text;
}

namespace shift::game {

class TargetDamageController;

class RoadBlockStage : public platform::Behaviour {
  SHIFT_CLASS(RoadBlockStage, platform::Behaviour)

 public:
  platform::List<platform::Ref<TargetDamageController>> blocks;   // the road blocks, in road order
  platform::TemplateRef breakEffect;                              // left where a block breaks (optional)
  platform::Ref<platform::Text> status;                           // shows the blocks left (optional)
  std::string statusFormat = "ROAD BLOCKS LEFT  {}";              // "{}" stands for the count
  platform::List<platform::Ref<platform::SceneObject>> reveal;    // shown once every block is down
  int left = 0;                                                   // blocks still standing (read-only)
  bool done = false;                                              // every block is down (read-only)

  // Puts the blocks on the road.
  void Start() override;
  // Breaks the blocks worn down to 0; completes when none is left.
  void Update() override;

 private:
  void showStatus();
  std::vector<char> broken_;  // per block: taken off the road already
};

}  // namespace shift::game

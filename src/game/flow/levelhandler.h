#pragma once
// levelhandler: hides one object of a level when the level starts: the third entry of its list.
// What the list holds, and why the third entry is hidden, is the scene data's business.
//
// A list of fewer than three entries stops the set-up (the frame loop logs it).
#include "platform/core/List.h"
#include "platform/scene/Object.h"

namespace shift::game {

class levelhandler : public platform::Behaviour {
  SHIFT_CLASS(levelhandler, platform::Behaviour)

 public:
  platform::List<platform::Ref<platform::SceneObject>> ene;  // at least 3 entries

  // Deactivates ene[2].
  void Start() override;
};

}  // namespace shift::game

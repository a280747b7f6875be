#pragma once
// KitDemoDirector: the little script of content/scenes/KitDemo.json. Before the first
// frame it points the follow camera at `followTarget` and places the current objective's
// marker (a copy of `objectiveMarker`) at `markerPosition`.
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::platform {

class KitDemoDirector : public Behaviour {
  SHIFT_CLASS(KitDemoDirector, Behaviour)

 public:
  Ref<SceneObject> followTarget;
  TemplateRef objectiveMarker;
  Vec3 markerPosition{0};

  void Start() override;
  // Removes the current objective's marker, as a mission does on reaching it.
  void ReachObjective();
};

}  // namespace shift::platform

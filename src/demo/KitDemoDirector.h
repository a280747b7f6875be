#pragma once
// KitDemoDirector: the little script of content/scenes/KitDemo.json. Before the first
// frame it points the follow camera at `followTarget` and places the current objective's
// marker (a copy of `objectiveMarker`) at `markerPosition`.
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::demo {

class KitDemoDirector : public platform::Behaviour {
  SHIFT_CLASS(KitDemoDirector, platform::Behaviour)

 public:
  platform::Ref<platform::SceneObject> followTarget;
  platform::TemplateRef objectiveMarker;
  platform::Vec3 markerPosition{0};

  void Start() override;
  // Removes the current objective's marker, as a mission does on reaching it.
  void ReachObjective();
};

}  // namespace shift::demo

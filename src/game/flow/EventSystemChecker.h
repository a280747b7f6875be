#pragma once
// EventSystemChecker: makes sure every scene it is part of, or survives into, can receive
// user-interface input. After each such load, when the scene has no active event system, it
// creates an object "EventSystem" with an EventSystem and a StandaloneInputModule whose
// forceModuleActive is on.
#include "platform/scene/Object.h"

namespace shift::platform {
class Scene;
}

namespace shift::game {

class EventSystemChecker : public platform::Behaviour {
  SHIFT_CLASS(EventSystemChecker, platform::Behaviour)

 public:
  void Awake() override;
  void Start() override;

  // Creates the "EventSystem" object in scene unless it has an active event system; returns the
  // object made, or nullptr when there was one already.
  static platform::SceneObject* ensureEventSystem(platform::Scene& scene);
};

}  // namespace shift::game

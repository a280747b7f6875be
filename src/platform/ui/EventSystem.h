#pragma once
// The scene's user-interface event system: the object named "EventSystem" carries an
// EventSystem and a StandaloneInputModule. Without an active, enabled pair the scene's
// user interface receives no pointer events. The module is active when the device has a
// pointer (touch screen or mouse), or always when forceModuleActive is on.
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace shift::platform {

class SceneObject;

class EventSystem : public Component {
  SHIFT_CLASS(EventSystem, Component)

 public:
  // Pixels a finger must move from its press before dragging starts.
  int dragThreshold = 10;
  // A level: while time runs, the keyboard focus leaves the controls alone (FocusNavigation).
  bool focusOnlyWhilePaused = false;

  // The enabled event system of the running scene, or nullptr.
  static EventSystem* current();
  // True when that finger (or, for -1, the mouse / finger 0) is down over a raycast target.
  bool isPointerOverGameObject(int pointerId = -1) const;
  // The topmost raycast-target object under a screen point, or nullptr.
  SceneObject* raycast(Vec2 screen) const;
  // True when an enabled, active StandaloneInputModule on this object takes input now.
  bool hasActiveModule() const;

  void OnEnable() override;
  void OnDisable() override;
};

// Pointer (and keyboard) input for the user interface.
class StandaloneInputModule : public Component {
  SHIFT_CLASS(StandaloneInputModule, Component)

 public:
  // True: the module works even where the device reports no pointer.
  bool forceModuleActive = false;

  // True when the module takes input now.
  bool isModuleActive() const;
};

}  // namespace shift::platform

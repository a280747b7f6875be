#pragma once
// Small behaviours the example scene and template are made of: enough to show every kind of
// field the scene data can set, and to let tests load real content.
#include <string>

#include "platform/core/List.h"
#include "platform/reflect/Binding.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace shift::demo {

// Turns its object about `axis` at `speed` degrees per second.
class ExampleSpinner : public platform::Behaviour {
  SHIFT_CLASS(ExampleSpinner, platform::Behaviour)

 public:
  float speed = 90;
  platform::Vec3 axis{0, 1, 0};
  void Update() override;
};

// Counts what it is told to; `count` is state, readable but not set by scene data.
class ExampleCounter : public platform::Behaviour {
  SHIFT_CLASS(ExampleCounter, platform::Behaviour)

 public:
  int step = 1;
  int count = 0;
  // Adds `step`.
  void Increment() { count += step; }
  // Adds n.
  void Add(int n) { count += n; }
  // Back to 0.
  void Reset() { count = 0; }
};

// A switch that, when pressed, calls its binding, toggles its light and may spawn a template.
class ExampleSwitch : public platform::Behaviour {
  SHIFT_CLASS(ExampleSwitch, platform::Behaviour)

 public:
  enum class Mode { Toggle, Hold };
  platform::Ref<platform::SceneObject> light;
  platform::Ref<ExampleCounter> counter;
  platform::MethodBinding onPress;
  platform::TemplateRef spawn;
  Mode mode = Mode::Toggle;
  platform::Color colour;
  platform::List<platform::Ref<platform::SceneObject>> extras;
  // Calls onPress (an unset target throws, as every reference does), toggles light when set and
  // copies spawn at this object's position when set.
  void Press();
};

}  // namespace shift::demo

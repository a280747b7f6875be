#pragma once
// Small behaviours the scene tests use: they record what the frame loop did to them.
#include <string>
#include <vector>

#include "platform/core/List.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace shift::testing {

// A shared journal of calls, in order.
std::vector<std::string>& journal();

class Recorder : public platform::Behaviour {
  SHIFT_CLASS(Recorder, platform::Behaviour)

 public:
  std::string label = "r";
  int updates = 0;
  int fixedUpdates = 0;
  int hits = 0;
  int lastInt = 0;
  std::string lastText;
  platform::Ref<platform::SceneObject> other;
  platform::Ref<Recorder> peer;
  platform::List<platform::Ref<platform::SceneObject>> items;

  void Awake() override { journal().push_back(label + ".Awake"); }
  void OnEnable() override { journal().push_back(label + ".OnEnable"); }
  void OnDisable() override { journal().push_back(label + ".OnDisable"); }
  void Start() override { journal().push_back(label + ".Start"); }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDestroy() override { journal().push_back(label + ".OnDestroy"); }

  void Hit() { ++hits; journal().push_back(label + ".Hit"); }
  void HitWith(int n) { lastInt = n; journal().push_back(label + ".HitWith" + std::to_string(n)); }
  void Say(std::string s) { lastText = s; journal().push_back(label + ".Say" + s); }
  // Touches an unset reference: the error policy's test case.
  void TouchOther() {
    journal().push_back(label + ".before");
    other->setActive(false);
    journal().push_back(label + ".after");
  }
  void PickItem(int i) { items[i]->setActive(false); }
  platform::Routine Blink(int times);
};

}  // namespace shift::testing

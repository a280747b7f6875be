#pragma once
// Scenes for the scene-utility tests, built by name: "Plain" (one object), "WithEventSystem" (its
// own event system object, named "UI Events"), "WithChecker" and "WithCheckerAndEventSystem".
#include <memory>
#include <string>
#include <vector>

#include "game/flow/EventSystemChecker.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "support/TestEngine.h"

namespace shift::testing {

class UtilityScenes : public platform::SceneSource {
 public:
  struct Prepared : platform::PreparedScene {
    std::string name;
  };
  std::unique_ptr<platform::PreparedScene> prepare(const std::string& name, std::vector<std::string>&) override {
    auto p = std::make_unique<Prepared>();
    p->name = name;
    return p;
  }
  bool build(platform::PreparedScene& prepared, platform::Scene& into, std::vector<std::string>&) override {
    const std::string& name = static_cast<Prepared&>(prepared).name;
    into.createObject(name + "Root");
    if (name == "WithEventSystem" || name == "WithCheckerAndEventSystem") {
      platform::SceneObject& events = into.createObject("UI Events");
      events.addComponent<platform::EventSystem>();
      events.addComponent<platform::StandaloneInputModule>();
    }
    if (name == "WithChecker" || name == "WithCheckerAndEventSystem")
      into.createObject("Checker").addComponent<game::EventSystemChecker>();
    into.activate();
    return true;
  }
};

// An engine whose build list holds the utility scenes.
class UtilityScenesTest : public EngineTest {
 protected:
  UtilityScenesTest() {
    engine.scenes().setBuildList({"Plain", "WithEventSystem", "WithChecker", "WithCheckerAndEventSystem"});
    engine.scenes().setSource(&source);
  }
  // Loads a scene through the frame loop, as a button would, and runs its first frame.
  void load(const std::string& name) {
    engine.scenes().loadScene(name);
    frames(1);
  }
  // Objects of the active scene with this name.
  int countNamed(const std::string& name) {
    int n = 0;
    for (platform::SceneObject* o : scene().allObjects()) n += o->name() == name ? 1 : 0;
    return n;
  }
  UtilityScenes source;
};

}  // namespace shift::testing

#pragma once
// The game's build list for the menu, timer and loading tests: every scene is one object named
// after the scene ("<name>Root"). The gameplay scene's reading can be held at a gate, to play a
// slow background load.
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/services/Advertising.h"
#include "support/TestEngine.h"

namespace shift::testing {

class MenuScenes : public platform::SceneSource {
 public:
  struct Prepared : platform::PreparedScene {
    std::string name;
  };
  std::unique_ptr<platform::PreparedScene> prepare(const std::string& name, std::vector<std::string>& errors) override {
    if (name == "Gameplay") {
      while (gameplayHeld.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (gameplayThrows) throw std::out_of_range("number overflow parsing '1e400'");
      if (!gameplayFaults.empty()) {
        errors.insert(errors.end(), gameplayFaults.begin(), gameplayFaults.end());
        return nullptr;
      }
    }
    auto p = std::make_unique<Prepared>();
    p->name = name;
    return p;
  }
  bool build(platform::PreparedScene& prepared, platform::Scene& into, std::vector<std::string>&) override {
    into.createObject(static_cast<Prepared&>(prepared).name + "Root");
    into.activate();
    return true;
  }
  // While true, reading the gameplay scene waits.
  std::atomic<bool> gameplayHeld{false};
  // Reading the gameplay scene reports these faults, or throws (set before the load starts).
  std::vector<std::string> gameplayFaults;
  bool gameplayThrows = false;
};

// An engine with the game's six scenes in build order, the current scene being `name` at
// `index`; advertising starts afresh (as every case's process state does), watching every video.
class MenuScenesTest : public EngineTest {
 protected:
  explicit MenuScenesTest(const char* name = "Test", int index = 0) {
    platform::Time::setTimeScale(1);
    engine.scenes().setBuildList({"MainMenu", "PlayerSelection", "LevelSelection", "Objective", "Loading", "Gameplay"});
    engine.scenes().setSource(&source);
    engine.scenes().setActiveScene(std::make_unique<platform::Scene>(name, index));
  }
  ~MenuScenesTest() override { source.gameplayHeld = false; }

  platform::SceneObject& make(const std::string& name, bool active = true, platform::SceneObject* parent = nullptr) {
    platform::SceneObject& o = scene().createObject(name, parent);
    o.setActive(active);
    return o;
  }
  // The object tagged "ButtonClick" with its click sound.
  platform::AudioSource& clickObject() {
    platform::SceneObject& o = make("ButtonClick", false);
    o.setTag("ButtonClick");
    auto& a = o.addComponent<platform::AudioSource>();
    a.playOnAwake = false;
    a.clip = "click";
    o.setActive(true);
    return a;
  }
  // Times the click has been started from its beginning.
  static uint32_t clicks(const platform::AudioSource& a) { return a.mainVoice().serial; }
  const std::string& sceneName() { return scene().name(); }
  // Waits (on the clock, not on frames) until a background load has read its scene.
  static bool waitUntilRead(const platform::AsyncLoad& load) {
    for (int i = 0; i < 5000 && load.progress() < 0.9f && !load.failed(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return load.progress() >= 0.9f;
  }
  // Lines of the log that contain text.
  static int logLinesWith(const std::string& text) {
    int n = 0;
    for (const std::string& l : platform::Log::lines()) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  MenuScenes source;
};

}  // namespace shift::testing

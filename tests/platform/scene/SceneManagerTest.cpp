/*
 * Checks how the scene manager switches scenes: when a requested load takes effect, what happens
 * to a faulty one, how background loads are held back and released, and which objects survive. A
 * fake source stands in for files and follows the two stages of a load: prepare() reads by name
 * and may fail, then build() fills the new scene from the result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SceneTestTypes.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

// Builds a scene with one recorder named after the scene; "Broken" has faults.
class FakeSource : public SceneSource {
 public:
  struct Prepared : PreparedScene {
    std::string name;
  };
  std::chrono::milliseconds readTime{0};  // how long reading a scene takes
  // The sleep plays the part of slow reading. A fault is reported by adding to errors and
  // returning null, so build() has nothing to run on.
  std::unique_ptr<PreparedScene> prepare(const std::string& name, std::vector<std::string>& errors) override {
    std::this_thread::sleep_for(readTime);
    if (name == "Broken") {
      errors.push_back("Broken.json: /objects/0: unknown class Nope");
      return nullptr;
    }
    auto p = std::make_unique<Prepared>();
    p->name = name;
    return p;
  }
  bool build(PreparedScene& prepared, Scene& into, std::vector<std::string>&) override {
    // The cast relies on the scene being built from the same kind of object that prepare()
    // returned.
    SceneObject& o = into.createObject(static_cast<Prepared&>(prepared).name + "Root");
    o.addComponent<Recorder>().label = static_cast<Prepared&>(prepared).name;
    return true;
  }
};

class SceneLoading : public EngineTest {
 protected:
  SceneLoading() {
    journal().clear();
    // The position in this list is the build index: 0 is MainMenu, 1 PlayerSelection and 2 Broken.
    engine.scenes().setBuildList({"MainMenu", "PlayerSelection", "Broken"});
    engine.scenes().setSource(&source);
  }
  FakeSource source;
};

TEST_F(SceneLoading, ALoadRequestedInAFrameHappensAtTheStartOfTheNext) {
  engine.scenes().loadScene("MainMenu");
  EXPECT_EQ(scene().name(), "Test");
  frames(1);
  EXPECT_EQ(scene().name(), "MainMenu");
  EXPECT_EQ(scene().buildIndex(), 0);
  engine.scenes().loadScene(1);
  frames(1);
  EXPECT_EQ(scene().name(), "PlayerSelection");
  EXPECT_NE(scene().find("PlayerSelectionRoot"), nullptr);
  EXPECT_EQ(scene().find("MainMenuRoot"), nullptr);
}

TEST_F(SceneLoading, UnknownScenesAndSceneFaultsKeepTheCurrentScene) {
  engine.scenes().loadScene("MainMenu");
  frames(1);
  // Limits the log checks below to messages written from here on.
  size_t before = Log::count();
  engine.scenes().loadScene("Nowhere");
  engine.scenes().loadScene(9);
  frames(1);
  engine.scenes().loadScene("Broken");
  frames(1);
  EXPECT_EQ(scene().name(), "MainMenu");
  EXPECT_TRUE(Log::contains("Scene 'Nowhere' is not in the build list", before));
  EXPECT_TRUE(Log::contains("Scene index 9 is not in the build list", before));
  EXPECT_TRUE(Log::contains("Broken.json: /objects/0: unknown class Nope", before));
}

TEST_F(SceneLoading, ABackgroundLoadWaitsUntilActivationIsAllowed) {
  auto load = engine.scenes().loadSceneAsync(1);
  // A held load stops at progress 0.9, which means read but not yet switched to; the rest comes
  // with activation.
  load->allowSceneActivation = false;
  // The worker reads in the background; give it up to a few seconds of frames.
  for (int i = 0; i < 5000 && load->progress() < 0.9f; ++i) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  frames(5);
  EXPECT_EQ(scene().name(), "Test");
  load->allowSceneActivation = true;
  frames(1);
  EXPECT_EQ(scene().name(), "PlayerSelection");
  EXPECT_TRUE(load->isDone());
}

TEST_F(SceneLoading, WaitingForReleasedLoadsSwitchesASlowLoadInTheFrameAfterItsRelease) {
  engine.scenes().setWaitForReleasedLoads(true);
  source.readTime = std::chrono::milliseconds(60);  // far longer than a frame takes here
  auto held = engine.scenes().loadSceneAsync(1);
  held->allowSceneActivation = false;
  frames(3);
  EXPECT_EQ(scene().name(), "Test");  // held back loads are never waited for
  held->allowSceneActivation = true;
  // A single frame is enough despite the 60 ms of reading, because with this setting the frame
  // waits for a released load.
  frames(1);
  EXPECT_EQ(scene().name(), "PlayerSelection");
  auto released = engine.scenes().loadSceneAsync(0);
  frames(1);
  EXPECT_EQ(scene().name(), "MainMenu");
  EXPECT_TRUE(released->isDone());
}

TEST_F(SceneLoading, ObjectsKeptAcrossLoadsSurviveAndTheRestGo) {
  SceneObject& keep = scene().createObject("Music");
  scene().createObject("Child", &keep);
  keep.addComponent<Recorder>().label = "music";
  scene().dontDestroyOnLoad(keep);
  // These references turn empty when their object is destroyed, so they can be asked safely after
  // the load.
  Ref<SceneObject> gone = &scene().createObject("Gone");
  Ref<SceneObject> kept = &keep;
  engine.scenes().loadScene("MainMenu");
  frames(1);
  EXPECT_FALSE(gone);
  ASSERT_TRUE(kept);
  // scene() now returns the new scene, so the kept object must have moved into it along with its
  // child.
  EXPECT_EQ(&kept->scene(), &scene());
  EXPECT_EQ(scene().find("Music"), kept.getOrNull());
  EXPECT_NE(scene().findPath("Music/Child"), nullptr);
  int updates = kept->getComponent<Recorder>()->updates;
  frames(2);
  // Exactly one update per frame: the move neither dropped the component from the update list nor
  // added it twice.
  EXPECT_EQ(kept->getComponent<Recorder>()->updates, updates + 2);
}

}  // namespace
}  // namespace shift::testing

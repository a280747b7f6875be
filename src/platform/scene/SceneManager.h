#pragma once
// The build list and scene loading: by index or name at the start of the next frame,
// or in the background with activation held back until allowed.
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shift::platform {

class Scene;

// What a scene is made from: parsed (maybe on a worker thread) and then built on the game thread.
class PreparedScene {
 public:
  virtual ~PreparedScene() = default;
};

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // Reads and checks the scene's data; thread-safe. On faults returns nullptr and fills errors.
  virtual std::unique_ptr<PreparedScene> prepare(const std::string& sceneName,
                                                 std::vector<std::string>& errors) = 0;
  // Creates the objects of a prepared scene in `into` (game thread). Returns false and fills
  // errors when something could not be built.
  virtual bool build(PreparedScene& prepared, Scene& into, std::vector<std::string>& errors) = 0;
};

// A background load in progress.
class AsyncLoad {
 public:
  // 0..0.9 while reading, 0.9 once ready and held back, 1 when done.
  float progress() const;
  // True once the scene has been switched to.
  bool isDone() const { return done_; }
  // While false the finished load waits; set true to let it switch at the next frame.
  bool allowSceneActivation = true;
  // True when the load failed (the current scene stays).
  bool failed() const { return failed_; }
  // Why it failed, one line a fault (also in the log); empty while it has not failed.
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  friend class SceneManager;
  std::atomic<bool> ready_{false};
  bool done_ = false;
  bool failed_ = false;
  std::vector<std::string> faults_;
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();
  // Sets the build list (index -> name).
  void setBuildList(std::vector<std::string> names);
  const std::vector<std::string>& buildList() const { return buildList_; }
  // Build index of a scene name, or -1.
  int buildIndexOf(const std::string& name) const;
  // Sets where scenes come from.
  void setSource(SceneSource* source) { source_ = source; }

  // Asks for a scene by name or index; it replaces the current one at the start of the next frame.
  // Unknown names and indices are logged and ignored.
  void loadScene(const std::string& name);
  void loadScene(int buildIndex);
  // Starts a background load; the switch happens at a frame start once ready and allowed.
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);

  // The scene being played (an empty scene before the first load).
  Scene& activeScene() { return *active_; }
  const Scene& activeScene() const { return *active_; }
  // Loads a scene now, for tests and start-up; returns false (and logs every fault) on failure.
  bool loadNow(const std::string& name);
  // Puts a scene built elsewhere in place (tests); the previous one is unloaded.
  void setActiveScene(std::unique_ptr<Scene> scene);
  // Adds a hook run after each load (argument: the new scene).
  void addLoadedHook(std::function<void(Scene&)> hook) { loadedHooks_.push_back(std::move(hook)); }
  // With `on`, a background load released for activation but still being read is waited for at
  // the frame start, so the frame it switches in never depends on the machine's speed (headless
  // runs, whose scripts count frames). Off by default: a player's frames never wait.
  void setWaitForReleasedLoads(bool on) { waitForReleasedLoads_ = on; }
  // Frame step 1: applies a requested or ready load. Returns true when the scene changed.
  bool applyPending();
  // Number of scene switches so far.
  int loadCount() const { return loadCount_; }

 private:
  struct Background {
    std::string name;
    int index;
    std::shared_ptr<AsyncLoad> handle;
    std::future<std::unique_ptr<PreparedScene>> future;
    std::vector<std::string> errors;
  };
  bool switchTo(const std::string& name, std::unique_ptr<PreparedScene> prepared,
                std::vector<std::string>* outFaults = nullptr);
  std::optional<std::string> nameOf(int buildIndex) const;

  std::vector<std::string> buildList_;
  SceneSource* source_ = nullptr;
  std::unique_ptr<Scene> active_;
  std::optional<std::string> pending_;
  bool waitForReleasedLoads_ = false;
  std::unique_ptr<Background> background_;
  std::vector<std::function<void(Scene&)>> loadedHooks_;
  int loadCount_ = 0;
};

}  // namespace shift::platform

/*
 * Switches the game from one scene to the next. A load by name or index is only noted, and
 * applyPending carries it out, while a background load reads its data on a worker and leaves the
 * building to applyPending too. Both paths read through prepareCaught, build through switchTo and
 * end in setActiveScene, so the current scene is given up only once its successor is fully built.
 * The worker and the game thread meet in the Background record, which must outlive the read.
 */
#include "platform/scene/SceneManager.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace shift::platform {

namespace {
// A source that throws instead of reporting is still a failed load with its reason, never a
// load that stays unfinished or ends the process.
std::unique_ptr<PreparedScene> prepareCaught(SceneSource& source, const std::string& name,
                                             std::vector<std::string>& errors) {
  try {
    return source.prepare(name, errors);
  } catch (const std::exception& e) {
    errors.push_back(fmt::format("{}: the scene could not be read: {}", name, e.what()));
  }
  return nullptr;
}
}  // namespace

// Reports steps, not a measured share: 0 until the worker has finished reading, 0.9 from then on,
// and 1 only after applyPending has switched scenes.
float AsyncLoad::progress() const {
  if (done_) return 1.0f;
  return ready_ ? 0.9f : 0.0f;
}

SceneManager::SceneManager() : active_(std::make_unique<Scene>("", -1)) { active_->activate(); }

SceneManager::~SceneManager() {
  // The worker writes into the Background's errors, and members die in reverse order, so without
  // this wait errors would be gone before the future's own destructor blocked.
  if (background_ && background_->future.valid()) background_->future.wait();
}

void SceneManager::setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }

int SceneManager::buildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

std::optional<std::string> SceneManager::nameOf(int buildIndex) const {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) return std::nullopt;
  return buildList_[static_cast<size_t>(buildIndex)];
}

void SceneManager::loadScene(const std::string& name) {
  if (buildIndexOf(name) < 0) {
    Log::info("Scene '{}' is not in the build list; staying in '{}'", name, active_->name());
    return;
  }
  // One slot holds the request, so of several made before the next applyPending the last wins.
  pending_ = name;
}

void SceneManager::loadScene(int buildIndex) {
  auto name = nameOf(buildIndex);
  if (!name) {
    Log::info("Scene index {} is not in the build list; staying in '{}'", buildIndex, active_->name());
    return;
  }
  pending_ = *name;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
  auto handle = std::make_shared<AsyncLoad>();
  auto name = nameOf(buildIndex);
  if (!name || !source_) {
    Log::info("Scene index {} is not in the build list; staying in '{}'", buildIndex, active_->name());
    handle->failed_ = true;
    return handle;
  }
  // Replacing background_ frees the record the earlier worker still writes to, so its read has to
  // end first; this can block the caller.
  if (background_ && background_->future.valid()) background_->future.wait();
  background_ = std::make_unique<Background>();
  Background& b = *background_;
  b.name = *name;
  b.index = buildIndex;
  b.handle = handle;
  SceneSource* source = source_;
  // Reading and checking the files runs on a worker; building waits for the game thread.
  b.future = std::async(std::launch::async, [source, &b, handle] {
    auto prepared = prepareCaught(*source, b.name, b.errors);
    // Set after a failed read as well, so that applyPending picks up the result and reports the
    // errors.
    handle->ready_ = true;
    return prepared;
  });
  return handle;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(const std::string& name) {
  int index = buildIndexOf(name);
  if (index < 0) {
    Log::info("Scene '{}' is not in the build list; staying in '{}'", name, active_->name());
    auto handle = std::make_shared<AsyncLoad>();
    handle->failed_ = true;
    return handle;
  }
  return loadSceneAsync(index);
}

bool SceneManager::applyPending() {
  if (waitForReleasedLoads_ && background_ && background_->handle->allowSceneActivation && background_->future.valid())
    background_->future.wait();
  // A ready background load goes before a plain request, which stays in pending_ for a later call.
  // A load still held back does not block plain requests.
  if (background_ && background_->handle->ready_ && background_->handle->allowSceneActivation) {
    auto b = std::move(background_);
    // ready_ is set just before the worker returns, so get() may wait for that last moment; after
    // it the errors are complete and can be read here.
    auto prepared = b->future.get();
    if (!prepared) {
      for (auto& e : b->errors) Log::write(e);
      Log::info("Scene '{}' was not loaded: its data has faults", b->name);
      b->handle->faults_ = std::move(b->errors);
      b->handle->failed_ = true;
      return false;
    }
    bool ok = switchTo(b->name, std::move(prepared), &b->handle->faults_);
    b->handle->done_ = ok;
    b->handle->failed_ = !ok;
    return ok;
  }
  if (!pending_) return false;
  std::string name = *pending_;
  // Cleared before loading, so a scene that fails is not tried again every frame, and a request
  // made by a loaded hook is kept for the next call.
  pending_.reset();
  return loadNow(name);
}

bool SceneManager::loadNow(const std::string& name) {
  if (!source_) {
    Log::info("Scene '{}' cannot be loaded: no scene source", name);
    return false;
  }
  std::vector<std::string> errors;
  // The name is not checked against the build list; a scene outside it simply gets build index -1.
  auto prepared = prepareCaught(*source_, name, errors);
  if (!prepared) {
    for (auto& e : errors) Log::write(e);
    Log::info("Scene '{}' was not loaded: its data has faults", name);
    return false;
  }
  return switchTo(name, std::move(prepared));
}

bool SceneManager::switchTo(const std::string& name, std::unique_ptr<PreparedScene> prepared,
                            std::vector<std::string>* outFaults) {
  auto next = std::make_unique<Scene>(name, buildIndexOf(name));
  std::vector<std::string> errors;
  // Builds into a separate scene, so on failure the half-built one is dropped and the active scene
  // has not been touched.
  if (!source_->build(*prepared, *next, errors)) {
    for (auto& e : errors) Log::write(e);
    Log::info("Scene '{}' was not loaded: it could not be built", name);
    if (outFaults) *outFaults = std::move(errors);
    return false;
  }
  setActiveScene(std::move(next));
  return true;
}

void SceneManager::setActiveScene(std::unique_ptr<Scene> scene) {
  // Kept objects must be taken out before the reset, which destroys everything the old scene still
  // owns.
  auto kept = active_ ? active_->unload() : std::vector<std::unique_ptr<SceneObject>>{};
  active_.reset();
  if (!scene) {
    return;
  }
  active_ = std::move(scene);
  ++loadCount_;
  // The kept objects join before the activation below and before the hooks, so hooks see them in
  // the new scene.
  active_->adopt(std::move(kept));
  if (!active_->activated()) active_->activate();
  for (auto& hook : loadedHooks_) hook(*active_);
}

}  // namespace shift::platform

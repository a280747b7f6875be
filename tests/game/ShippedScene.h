#pragma once
// A scene of the shipped content (content/scenes) loaded into the test engine, for the tests of
// what the scene data hands the behaviours: child order, bindings, behaviours placed where they
// do their job.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/flow/LevelSelectionManager.h"
#include "game/state/SavedKeys.h"
#include "platform/content/ContentSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/store/Store.h"
#include "support/TestEngine.h"

namespace shift::testing {

class ShippedSceneTest : public EngineTest {
 protected:
  ShippedSceneTest() : source_(std::string(SHIFT_SOURCE_DIR) + "/content") {}
  ~ShippedSceneTest() override {
    // The scene's objects hold templates of the content: they go before it does.
    engine.scenes().setActiveScene(std::make_unique<platform::Scene>("Test", 0));
    platform::Time::setTimeScale(1);
  }

  // Loads scene `name` with level `level` chosen and character `player` selected (use it under
  // ASSERT_NO_FATAL_FAILURE).
  void load(const std::string& name, int level = 1, int player = 0) {
    if (!opened_) {
      std::vector<std::string> errors;
      ASSERT_TRUE(source_.open(errors)) << (errors.empty() ? "the content does not open" : errors.front());
      source_.attach(engine.scenes());
      opened_ = true;
    }
    engine.store().setInt(game::keys::SelectedPlayer, player);
    game::LevelSelectionManager::levelnumber = level;
    ASSERT_TRUE(engine.scenes().loadNow(name)) << name << " does not load";
  }

  // The object at path in the loaded scene; a missing one fails the test and throws.
  platform::SceneObject& at(const std::string& path) {
    platform::SceneObject* o = scene().findPath(path);
    if (!o) {
      ADD_FAILURE() << "no " << path << " in " << scene().name();
      throw std::runtime_error("no " + path);
    }
    return *o;
  }

 private:
  platform::ContentSource source_;
  bool opened_ = false;
};

}  // namespace shift::testing

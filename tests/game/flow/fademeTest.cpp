/*
 * Checks that an image fades from almost clear to its own alpha in half a second, first on a bare
 * image and then on the result panels of the shipped gameplay scene. The frame counts assume about
 * a sixtieth of a second per frame, so a whole fade takes 30 frames.
 */
#include "game/flow/fademe.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/flow/GameControllerMain.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"
#include "game/ShippedScene.h"

namespace shift::testing {
namespace {
using namespace shift::platform;

class fademeTest : public EngineTest {
 protected:
  Image& fadingImage(float alpha) {
    SceneObject& o = scene().createObject("Logo");
    Image& image = o.addComponent<Image>();
    // This alpha is the value the fade must end on, so it has to be in place before the first
    // frame starts the fade.
    image.color.a = alpha;
    o.addComponent<game::fademe>();
    return image;
  }
};

TEST_F(fademeTest, FadesTheImageInToItsOwnOpacityOverHalfASecond) {
  Image& image = fadingImage(0.8f);
  frames(1);
  EXPECT_LT(image.color.a, 0.1f);
  frames(14);
  // 15 of 30 frames have run, so half of 0.8 is expected.
  EXPECT_NEAR(image.color.a, 0.4f, 0.02f);
  frames(20);
  EXPECT_FLOAT_EQ(image.color.a, 0.8f);
  frames(10);
  EXPECT_FLOAT_EQ(image.color.a, 0.8f) << "stays once faded in";
}

TEST_F(fademeTest, FadesOnPausedScreensToo) {
  Image& image = fadingImage(1);
  // Stops scaled time, so the fade can only finish by running on real time.
  Time::setTimeScale(0);
  frames(40);
  EXPECT_FLOAT_EQ(image.color.a, 1);
}

TEST_F(fademeTest, WithoutAnImageItDoesNothing) {
  scene().createObject("Empty").addComponent<game::fademe>();
  frames(40);
  // An error in a frame method is logged and does not reach the test, so the log is searched.
  EXPECT_FALSE(Log::contains("fademe.")) << "no error from Start or Update";
}

// In the shipped gameplay scene the result panels' shade fades in over half a second of real
// time, with the game stopped by the result.
class fademeInGameplayTest : public ShippedSceneTest {};

TEST_F(fademeInGameplayTest, TheResultPanelsShadeFadesInWhileTheGameStands) {
  struct Case {
    std::vector<const char*> calls;  // on the game controller, a frame apart
    const char* panel;
  };
  const Case cases[] = {{{"LevelComplete"}, "Panels/LevelCompletePanel"},
                        {{"LevelLose"}, "Panels/WatchVideoDialog"},
                        {{"LevelLose", "notwatchvideo"}, "Panels/LevelLosePanel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    ASSERT_NO_FATAL_FAILURE(load("Gameplay", 1));
    frames(2);
    Image* shade = at(c.panel).getComponent<Image>();
    ASSERT_NE(shade, nullptr);
    // Read while the panel is still closed, because the fade overwrites the alpha once it opens.
    const float full = shade->color.a;
    // With a faint shade, the check for less than 0.1 below would prove nothing.
    ASSERT_GT(full, 0.5f);
    auto* controller = at("GameController").getComponent<game::GameControllerMain>();
    ASSERT_NE(controller, nullptr);
    for (const char* call : c.calls) {
      controller->callMethod(call);
      frames(1);
    }
    EXPECT_TRUE(at(c.panel).activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_LT(shade->color.a, 0.1f);
    frames(14);
    EXPECT_NEAR(shade->color.a, full / 2, 0.1f);
    frames(30);
    EXPECT_FLOAT_EQ(shade->color.a, full);
  }
}

}  // namespace
}  // namespace shift::testing
